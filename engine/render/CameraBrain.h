#pragma once
// Sits on a camera and hands it to the camera rigs: in LateUpdate, while a
// rig is live, the brain's camera takes the winning rig's placement and
// lens (field of view, near and far clip). Without a live rig the camera
// is left as it is.

#include "engine/core/Behaviour.h"

namespace engine {

class Camera;
class FreeLookRig;

class CameraBrain : public Behaviour {
 public:
  explicit CameraBrain(GameObject& owner) : Behaviour(owner) {}

  // The live rig with the highest priority, or null.
  FreeLookRig* activeRig() const;
  bool isRigActive() const { return activeRig() != nullptr; }
  // The camera the brain drives: the one on its own object, or null.
  Camera* outputCamera() const;

 protected:
  void LateUpdate() override;
};

}  // namespace engine
