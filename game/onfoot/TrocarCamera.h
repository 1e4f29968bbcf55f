#pragma once
// The camera pair of a bike, on its child "Canvas CAMERA" (owner's copy only):
// keeps the chase camera (`camera1`) or the bike's second camera (`camera2`)
// active, swaps them from the camera button unless the rider is down, and
// tilts `camera2` with the bike's pitch during wheelies. The crash component
// reads `camera1`, `camera2` and `isCamera1Active` when a fall starts and ends.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace Ridcore {
class ControladorDaMoto;
}

class TrocarCamera : public engine::Behaviour {
 public:
  explicit TrocarCamera(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // The chase camera (carries the MotoCamera); the main camera when unset.
  engine::Handle<engine::Camera> camera1;
  engine::Handle<engine::Camera> camera2;
  // True: a fall retargets camera1's chase camera; false: camera2 is switched
  // off during the fall and on again afterwards.
  bool isCamera1Active = true;
  // Only x is used: camera2's pitch outside wheelies, and the offset added to
  // the wheelie pitch.
  engine::Vec3 cameraOffWheelieOffset{10, 0, 0};

  // Swaps the active camera of the pair (the camera button).
  void SwitchCamera();

  // The local bike taken at start; null when there was none then.
  Ridcore::ControladorDaMoto* bike() const { return mt_.get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  float wantedPitch(const Ridcore::ControladorDaMoto& bike) const;

  engine::Handle<Ridcore::ControladorDaMoto> mt_;
};
