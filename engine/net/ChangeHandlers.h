#pragma once
// The change handlers of one replicated value: each receives the previous and
// the new value. Handlers can be added (with an id to remove them later, or
// as an RAII subscription), removed, or replaced all at once. Handlers added
// or removed while the handlers run take effect from the next change. Each
// handler runs guarded: what escapes it is logged and the others still run.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class ChangeHandlers {
 public:
  using Handler = std::function<void(const T& previous, const T& current)>;
  using Id = uint64_t;

  Id add(Handler handler) {
    const Id id = ++lastId_;
    entries_->push_back({id, std::move(handler)});
    return id;
  }
  bool remove(Id id) {
    return std::erase_if(*entries_, [id](const Entry& e) { return e.id == id; }) > 0;
  }
  // Replaces every handler with this one (with none when empty).
  Id set(Handler handler) {
    entries_->clear();
    return handler ? add(std::move(handler)) : 0;
  }
  void clear() { entries_->clear(); }
  // Adds a handler that is removed when the subscription ends.
  [[nodiscard]] Subscription subscribe(Handler handler) {
    const Id id = add(std::move(handler));
    std::weak_ptr<std::vector<Entry>> list = entries_;
    return Subscription([list, id] {
      if (auto l = list.lock()) std::erase_if(*l, [id](const Entry& e) { return e.id == id; });
    });
  }
  size_t size() const { return entries_->size(); }

  // Runs every handler, each guarded against `target`.
  void raise(World& world, const Object& target, const T& previous, const T& current) const {
    if (entries_->empty()) return;
    const std::vector<Entry> snapshot = *entries_;
    for (const Entry& e : snapshot) {
      if (e.handler) world.invokeGuarded(target, "OnValueChanged", [&] { e.handler(previous, current); });
    }
  }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
  Id lastId_ = 0;
};

}  // namespace engine
