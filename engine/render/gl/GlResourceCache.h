#pragma once
// GPU copies of model data keyed by the source's key: made on first use,
// re-uploaded when the source's revision or owner changes (an address reused
// by a new object), dropped after going unused for a number of frames (the
// source is gone or no longer drawn).

#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace engine {

template <class Resource, class Source>
class GlResourceCache {
 public:
  Resource& get(const Source& source) {
    Entry& entry = entries_[source.key];
    if (!entry.resource) {
      entry.resource = std::make_unique<Resource>(source);
      entry.revision = source.revision;
    } else if (entry.revision != source.revision || !sameOwner(entry.owner, source.owner)) {
      entry.resource->upload(source);
      entry.revision = source.revision;
    }
    entry.owner = source.owner;
    entry.lastUsed = frame_;
    return *entry.resource;
  }

  // Ends a frame: drops what was not used during the last `keepFrames` frames.
  void endFrame(uint64_t keepFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      it = frame_ - it->second.lastUsed > keepFrames ? entries_.erase(it) : std::next(it);
    }
    ++frame_;
  }

  size_t size() const { return entries_.size(); }

 private:
  static bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
  }

  struct Entry {
    std::weak_ptr<const void> owner;
    std::unique_ptr<Resource> resource;
    uint64_t revision = 0;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, Entry> entries_;
  uint64_t frame_ = 0;
};

}  // namespace engine
