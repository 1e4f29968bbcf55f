#pragma once
// Whether an object holds a collision or trigger listener, valid while its
// component count and newest component stay the same (adding a component
// always changes the newest id, removing one the count). Internal to the
// physics module; ContactEvents fills and checks it.

#include <cstddef>
#include <cstdint>

namespace engine {

struct ListenerCache {
  size_t components = 0;
  int64_t newest = 0;
  bool any = false;
};

}  // namespace engine
