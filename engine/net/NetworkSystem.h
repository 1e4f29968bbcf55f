#pragma once
// Runs the World's network manager inside the frame: receive, start events,
// ticks and remote poses at the start of the frame; send at its end. It also
// holds the manager's place as the World's only one.

#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class NetworkManager;
class World;

class NetworkSystem : public WorldSystem {
 public:
  explicit NetworkSystem(World& world) : world_(world) {}

  NetworkManager* manager() const { return manager_.get(); }
  // Takes `manager` as the World's manager; false when another live one has the place.
  bool adopt(NetworkManager& manager);
  void release(NetworkManager& manager);

  void onFrameStart() override;
  int order() const override { return SystemOrder::kNetwork; }
  void onFrameEnd() override;

 private:
  World& world_;
  Handle<NetworkManager> manager_;
};

}  // namespace engine
