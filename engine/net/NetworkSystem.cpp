/*
 * Keeps one manager per World and forwards the frame's start and end to it, doing nothing when the
 * handle is empty.
 */
#include "engine/net/NetworkSystem.h"

#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"

namespace engine {

bool NetworkSystem::adopt(NetworkManager& manager) {
  if (NetworkManager* current = manager_.get(); current && current != &manager) return false;
  manager_.reset(&manager);
  return true;
}

void NetworkSystem::release(NetworkManager& manager) {
  if (manager_.get() == &manager) manager_.reset();
}

void NetworkSystem::onFrameStart() {
  // Unscaled time keeps network ticks independent of the time scale.
  if (NetworkManager* m = manager_.get()) m->frameStart(world_.time().unscaledDeltaTime());
}

void NetworkSystem::onFrameEnd() {
  if (NetworkManager* m = manager_.get()) m->frameEnd();
}

}  // namespace engine
