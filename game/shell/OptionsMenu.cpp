/*
 * Applies the player's choices at once and stores them, except for Respawn, which only moves the
 * bike. Start reads volume, quality and shadows back, each only if its key exists, so a first run
 * keeps the settings it finds. The control scheme is left to the bike's own controls when there
 * are some.
 */
#include "game/shell/OptionsMenu.h"

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MainMixer.h"
#include "engine/core/World.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/common/PrefKeys.h"
#include "game/session/PlayerSpawner.h"

namespace Ridcore {

using engine::Vec3;

void OptionsMenu::Start() {
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  if (prefs.HasKey(kVolumeKey)) activeMixer().SetFloat(kVolumeParameter, prefs.GetFloat(kVolumeKey, 0));
  if (prefs.HasKey(kQualityKey)) world().application().SetQualityLevel(prefs.GetInt(kQualityKey, 0), true);
  if (prefs.HasKey(kShadowsKey) && light) {
    // Only a stored 1 gives soft shadows; another number turns them off.
    light->shadows = prefs.GetInt(kShadowsKey, 1) == 1 ? engine::LightShadows::Soft : engine::LightShadows::None;
  }
}

engine::AudioMixer& OptionsMenu::activeMixer() { return mixer ? *mixer : engine::MainMixer::of(world()); }

void OptionsMenu::SetVolume(float decibels) {
  engine::AudioMixer& target = activeMixer();
  // A value the mixer refuses is not stored, so the last accepted volume stays for the next run.
  if (!target.SetFloat(kVolumeParameter, decibels)) return;
  float applied = decibels;
  // Stores what the mixer reports rather than the request; if the read fails, `applied` still
  // holds the request.
  target.GetFloat(kVolumeParameter, applied);
  engine::Prefs(world()).SetFloat(kVolumeKey, applied);
}

void OptionsMenu::setQuality(int level) {
  world().application().SetQualityLevel(level, true);
  // Read back, so the stored level is the one the application holds after the call.
  engine::Prefs(world()).SetInt(kQualityKey, world().application().qualityLevel());
}

void OptionsMenu::high() { setQuality(0); }
void OptionsMenu::Med() { setQuality(1); }
void OptionsMenu::low() { setQuality(2); }

void OptionsMenu::SetMode(bool isJoystick) {
  ControladorDaMoto* bike = ControladorDaMoto::Owner(world());
  ControladorCelular* controls = bike ? bike->gameObject().GetComponent<ControladorCelular>() : nullptr;
  if (controls) {
    controls->ChangeControllerMode(isJoystick);
  } else {
    engine::Prefs(world()).SetInt(PrefKeys::kJoystickMode, isJoystick ? 1 : 0);
  }
}

void OptionsMenu::SetShadows(bool isOn) {
  if (light) light->shadows = isOn ? engine::LightShadows::Soft : engine::LightShadows::None;
  // Stored even without a light, so a later scene that has one picks the choice up at its start.
  engine::Prefs(world()).SetInt(kShadowsKey, isOn ? 1 : 0);
}

void OptionsMenu::Respawn(int at) {
  ControladorDaMoto* bike = ControladorDaMoto::Owner(world());
  if (!bike || at < 0) return;
  // Only live points count: the list outlives its scene.
  std::vector<engine::GameObject*> points;
  for (const auto& point : PlayerSpawner::spawners(world())) {
    // Dead entries shift the numbering: with three spawners and the first one gone, `at` 0 means
    // the second.
    if (engine::GameObject* live = point.get()) points.push_back(live);
  }
  if (static_cast<size_t>(at) >= points.size()) return;

  engine::Transform& root = bike->transform();
  const Vec3 target = points[static_cast<size_t>(at)]->transform().position();
  // A root at (10, 0, 0) and a point at (50, 2, 0) give a shift of (40, 2, 0), so a wheel at (11,
  // 0, 0) lands at (51, 2, 0).
  const Vec3 shift = target - root.position();
  // The wheels are bodies of their own: each keeps its place on the bike.
  struct Wheel {
    engine::Rigidbody* body;
    Vec3 position;
  };
  std::vector<Wheel> wheels;
  // Positions are noted before the root moves; read afterwards, they could already include the
  // move and the shift would count twice.
  for (const auto* handle : {&bike->fWheelRb, &bike->secondaryFWheelRb, &bike->rWheelRb}) {
    if (engine::Rigidbody* body = handle->get()) wheels.push_back({body, body->position()});
  }
  if (auto* sync = bike->gameObject().GetComponent<engine::NetworkTransform>()) {
    sync->Teleport(target, root.rotation());
  } else {
    root.setPosition(target);
  }
  if (engine::Rigidbody* body = bike->rb.get()) body->setPosition(target);
  for (const Wheel& wheel : wheels) wheel.body->setPosition(wheel.position + shift);
}

}  // namespace Ridcore
