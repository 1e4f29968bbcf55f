#pragma once
// Remembers the revisions of a transform and of its ancestors (up to the
// root, or up to a given ancestor) and tells whether any of them changed
// since: a cheap, exact test of whether a placement can have moved, so
// that a system keeping a copy of it (physics, say) visits only what was
// written to. Each reader keeps its own watch; the transforms only count.
//
// A chain reads the same when every level is the same transform at the
// same revision: since reparenting raises the revision of the transform
// that moves, an unchanged level still has the parent it had. Chains
// deeper than kMaxDepth are not remembered and always count as changed
// (the reader then compares the values, as without a watch).

#include <array>
#include <cstdint>

#include "engine/core/Transform.h"

namespace engine {

class TransformWatch {
 public:
  static constexpr uint8_t kMaxDepth = 6;

  // Whether the chain from `t` up to (not including) `stop` — the root's
  // parent when null — is as last remembered. False before the first
  // remember, and after forget.
  bool unchanged(const Transform& t, const Transform* stop = nullptr) const {
    if (depth_ == kUnknown) return false;
    const Transform* at = &t;
    for (uint8_t i = 0; i < depth_; ++i, at = at->parent()) {
      if (at != transforms_[i] || at->revision() != revisions_[i]) return false;
    }
    return at == stop;
  }

  // Takes the chain as it is now.
  void remember(const Transform& t, const Transform* stop = nullptr) {
    uint8_t depth = 0;
    for (const Transform* at = &t; at != stop; at = at->parent(), ++depth) {
      if (!at || depth == kMaxDepth) {  // too deep, or `stop` is not an ancestor
        depth_ = kUnknown;
        return;
      }
      transforms_[depth] = at;
      revisions_[depth] = at->revision();
    }
    depth_ = depth;
  }

  // The next unchanged() is false.
  void forget() { depth_ = kUnknown; }

 private:
  static constexpr uint8_t kUnknown = 0xFF;
  std::array<const Transform*, kMaxDepth> transforms_{};
  std::array<uint32_t, kMaxDepth> revisions_{};
  uint8_t depth_ = kUnknown;
};

}  // namespace engine
