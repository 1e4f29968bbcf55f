#pragma once
// The enabled components of one type on active objects of a World, in the
// order they were enabled: components add themselves in OnEnable and leave
// in OnDisable, so per-frame code walks a short list instead of the scene.

#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace engine {

template <class T>
class LiveComponents {
 public:
  static const std::vector<T*>& of(World& world) { return world.statics<LiveComponents>().items_; }
  static void add(T& component) { component.world().template statics<LiveComponents>().items_.push_back(&component); }
  static void remove(T& component) { std::erase(component.world().template statics<LiveComponents>().items_, &component); }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
