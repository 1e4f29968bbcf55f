#pragma once
// A virtual camera of the camera-rig package: a placement (its object's
// transform, which the rig's owner moves) and a lens. While it is enabled
// on an active object it is live, and the CameraBrain with the highest
// priority rig drives its camera from it.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

struct LensSettings {
  float fieldOfView = 40;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 5000;
};

class FreeLookRig : public Behaviour {
 public:
  explicit FreeLookRig(GameObject& owner) : Behaviour(owner) {}

  LensSettings lens;
  int priority = 10;         // the highest live rig wins; ties go to the first enabled
  Handle<Transform> follow;  // what the rig orbits and looks at (for its owner)
  Handle<Transform> lookAt;

  bool isLive() const { return isActiveAndEnabled(); }
  // The live rigs of a World, in enable order.
  static const std::vector<FreeLookRig*>& liveRigs(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
