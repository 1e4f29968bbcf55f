#pragma once
// A UI widget's event (a click, a value change) with listeners that can be
// added and removed at run time. Arguments a listener needs beyond the
// event's own are bound into its callable.
//
// A listener added with an owning component is skipped and dropped once
// that component is destroyed, and what it throws is logged against the
// owner; what other listeners throw reaches the code that raised the event
// (the event system logs it against the widget). Listeners added or removed
// while the event is raised take effect from the next raise.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;

  ListenerId AddListener(Callback callback) { return add(std::move(callback), nullptr); }
  ListenerId AddListener(Component& owner, Callback callback) { return add(std::move(callback), &owner); }
  // False when no listener has this id.
  bool RemoveListener(ListenerId id) {
    return std::erase_if(listeners_, [id](const std::shared_ptr<Listener>& l) { return l->id == id; }) > 0;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    auto snapshot = listeners_;
    bool ownerDied = false;
    for (const auto& l : snapshot) {
      if (!l->owned) {
        l->callback(args...);
      } else if (Component* owner = l->owner.get()) {
        owner->world().invokeGuarded(*owner, "UI event listener", [&] { l->callback(args...); });
      } else {
        ownerDied = true;
      }
    }
    if (ownerDied) {
      std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return l->owned && !l->owner.alive(); });
    }
  }

 private:
  struct Listener {
    ListenerId id;
    Callback callback;
    bool owned;
    Handle<Component> owner;
  };

  ListenerId add(Callback callback, Component* owner) {
    auto l = std::make_shared<Listener>(Listener{++lastId_, std::move(callback), owner != nullptr, Handle<Component>(owner)});
    listeners_.push_back(l);
    return l->id;
  }

  std::vector<std::shared_ptr<Listener>> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
