#pragma once
// Bends the pitch and volume of one audio source from a bike's ride: the
// throttle, the gear, the position in the gear, the speed and a revolutions
// curve. Each frame, with t = clamp01(frame time * EngineFlow) and g the
// gear in effect (0 during a clutch pause):
//  - driving (throttle open on the ground): the pitch aims at
//    engineRPM(gearRatio + 0.1 g) + 1 + 0.05 * speed (m/s), blended from the
//    pitch of the last driving frame, the volume at 1;
//  - in the air: the pitch aims at 1.5 + 0.2 g + engineRPM(1), the volume at 0.5;
//  - coasting or braking: the pitch aims at 1 + 0.2 g, the volume at 0.5.
// The source's pitch range applies (it is read back after each set).
//
// The source is the first one on the component's object. The bike is the
// one the component sits on; on an object outside any bike it is the bike
// this peer rides (searched again while there is none). Not networked: each
// copy follows the values its bike holds there.

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"

namespace Ridcore {

class ControladorDaMoto;

class MotoSound : public engine::Behaviour {
 public:
  explicit MotoSound(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Settings and state, in declaration order ----
  engine::Handle<engine::AudioSource> audioSource;
  // Not used.
  std::shared_ptr<engine::AudioMixer> mixer;
  engine::Handle<Ridcore::ControladorDaMoto> ControladorDaMoto;
  // Revolutions curve over the gear position (gearRatio + 0.1 * gear), added to the pitch.
  engine::AnimationCurve engineRPM;
  // The pitch the driving rule produced in its last frame.
  float prevPitch = 0;
  // Smoothing rate per second of pitch and volume.
  float EngineFlow = 1;

 protected:
  void Start() override;
  void Update() override;

 private:
  Ridcore::ControladorDaMoto* findBike();
  bool warned_ = false;
};

}  // namespace Ridcore
