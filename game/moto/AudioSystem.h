#pragma once
// The engine's sound of one bike, on every peer: a networked component on a
// direct child of the bike's root.
//
// On the peer that simulates the bike it turns the throttle, second
// throttle and cut buttons into the replicated flags `isFPressed` and
// `isCPressed`, and sets `temp` (idle) while none of its cut, accelerating
// and decelerating sources plays. Every copy then starts and stops its four
// sources from the three flags as they stand there:
//  - throttle held: the accelerating sound (the decelerating one cut off);
//  - throttle let go while accelerating: the decelerating sound once;
//  - cut held: the cut sound in place of the accelerating one; on release
//    the accelerating sound again if the throttle is still held;
//  - idle: the idle sound.
// While the bike's rider has fallen (MotoRagdoll::dislodged on the root) all
// four are stopped every frame; the flags keep following the buttons.
//
// Remote copies read no buttons (their controls are pruned away); a missing
// source or button is logged once and skipped, never thrown on each frame.

#include <bitset>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"
#include "game/moto/MobileButtonHandler.h"
#include "game/moto/MotoRagdoll.h"

namespace Ridcore {

class AudioSystem : public engine::NetworkBehaviour {
 public:
  explicit AudioSystem(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  // ---- Template settings and state, in declaration order ----
  // Accelerating sound.
  engine::Handle<engine::AudioSource> acelerando;
  // Decelerating sound, played once when the throttle is let go while accelerating.
  engine::Handle<engine::AudioSource> reduzindo;
  // Idle sound.
  engine::Handle<engine::AudioSource> parado;
  // Cut sound, played while the cut button is held.
  engine::Handle<engine::AudioSource> corte;
  // Throttle, cut and second throttle buttons (direction 1; read by the owner only).
  engine::Handle<MobileButtonHandler> forwardBtn;
  engine::Handle<MobileButtonHandler> corteBtn;
  engine::Handle<MobileButtonHandler> wheelieBtn;
  // Throttle held (throttle or second throttle); replicated, owner writes.
  engine::NetworkVariable<bool> isFPressed{*this, "isFPressed", false};
  // Cut held; replicated, owner writes.
  engine::NetworkVariable<bool> isCPressed{*this, "isCPressed", false};
  // Idle: on the owner none of corte, acelerando, reduzindo plays; replicated, owner writes.
  engine::NetworkVariable<bool> temp{*this, "temp", false};
  // The crash component of the parent object (taken at start).
  engine::Handle<MotoRagdoll> mt;

 protected:
  void Start() override;
  void Update() override;

 private:
  enum Missing { kAcelerando, kReduzindo, kParado, kCorte, kForward, kCorteBtn, kWheelie, kRagdoll, kMissingCount };
  // Button state: pressed (1), released (0), or neither (any other value).
  enum class Press { Pressed, Released, Neither };

  void inputStep();
  void soundStep();
  Press pressOf(const engine::Handle<MobileButtonHandler>& button, Missing kind);
  engine::AudioSource* source(const engine::Handle<engine::AudioSource>& handle, Missing kind);
  bool playing(const engine::Handle<engine::AudioSource>& handle, Missing kind);
  void play(const engine::Handle<engine::AudioSource>& handle, Missing kind);
  void stop(const engine::Handle<engine::AudioSource>& handle, Missing kind);
  void logMissing(Missing kind);

  std::bitset<kMissingCount> logged_;
};

}  // namespace Ridcore
