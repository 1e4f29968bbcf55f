#pragma once
// Finds and calls UI event handlers (see EventHandlers.h). Every call goes
// through the World's guard, so a throwing handler is logged with its
// component and the event name, and dispatch goes on.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

class ExecuteEvents {
 public:
  // The first object from `start` up through its parents that has a live
  // handler of type H, or null.
  template <class H>
  static GameObject* FindHandler(GameObject* start) {
    for (GameObject* go = start; go;) {
      if (hasHandler<H>(*go)) return go;
      Transform* parent = go->transform().parent();
      go = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
  }

  // Calls `call(handler)` on every live handler of type H on `target`;
  // returns whether there was one.
  template <class H, class F>
  static bool Execute(GameObject* target, const char* eventName, F&& call) {
    if (!target) return false;
    std::vector<Component*> handlers;
    for (const auto& c : target->components()) {
      if (isLive(*c) && dynamic_cast<H*>(c.get())) handlers.push_back(c.get());
    }
    for (Component* c : handlers) {
      c->world().invokeGuarded(*c, eventName, [&] { call(*dynamic_cast<H*>(c)); });
    }
    return !handlers.empty();
  }

  // Execute on the handler FindHandler finds; returns that object or null.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* start, const char* eventName, F&& call) {
    GameObject* target = FindHandler<H>(start);
    Execute<H>(target, eventName, call);
    return target;
  }

 private:
  static bool isLive(const Component& c) { return c.isActiveAndEnabled() && !c.isDestroying(); }

  template <class H>
  static bool hasHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
      if (isLive(*c) && dynamic_cast<H*>(c.get())) return true;
    }
    return false;
  }
};

}  // namespace engine
