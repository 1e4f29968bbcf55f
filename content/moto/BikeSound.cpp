#include "content/moto/BikeSound.h"

#include <memory>

#include "content/HoldButton.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/moto/AudioSystem.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/MotoSound.h"

namespace Ridcore::BikeSound {

namespace {

using engine::clips::EngineVoice;

// The four clips, made once per World.
struct EngineClips {
  std::shared_ptr<engine::AudioClip> accelerating;
  std::shared_ptr<engine::AudioClip> decelerating;
  std::shared_ptr<engine::AudioClip> idle;
  std::shared_ptr<engine::AudioClip> cut;

  EngineClips() {
    // A twin at about 2,500 rpm; MotoSound plays it up to three times as fast.
    accelerating = engine::clips::Engine(
        {.name = "acelerando", .startHz = 42, .endHz = 42, .seconds = 1, .resonanceHz = 180, .roughness = 0.35f});
    // Revs dropping from high to a tick-over, crackling in the pipe.
    decelerating = engine::clips::Engine({.name = "reduzindo",
                                          .startHz = 110,
                                          .endHz = 30,
                                          .seconds = 1.6f,
                                          .resonanceHz = 200,
                                          .roughness = 0.5f,
                                          .noise = 0.3f,
                                          .seed = 0x51ed270bu});
    // A lumpy tick-over near 1,100 rpm.
    idle = engine::clips::Engine({.name = "parado",
                                  .startHz = 18,
                                  .endHz = 18,
                                  .seconds = 2,
                                  .resonanceHz = 140,
                                  .roughness = 0.6f,
                                  .seed = 0x1b873593u});
    // High revs against the limiter: the ignition cut eleven times a second.
    cut = engine::clips::Engine({.name = "corte",
                                 .startHz = 125,
                                 .endHz = 125,
                                 .seconds = 0.55f,
                                 .resonanceHz = 240,
                                 .roughness = 0.3f,
                                 .noise = 0.2f,
                                 .chopHz = 11,
                                 .chopShare = 0.35f,
                                 .seed = 0x68e31da4u});
  }
};

engine::AudioSource& Source(engine::GameObject& object, const std::shared_ptr<engine::AudioClip>& clip, bool loop,
                            float volume) {
  auto& source = object.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  source.clip = clip;
  source.loop = loop;
  source.setVolume(volume);
  source.setSpatialBlend(1);
  source.minDistance = kNearDistance;
  source.maxDistance = kFarDistance;
  return source;
}

}  // namespace

AudioSystem& Add(engine::World& world, engine::GameObject& bikeRoot, const ControladorCelular& controls,
                 engine::Transform& canvas) {
  const EngineClips& clips = world.statics<EngineClips>();
  engine::GameObject& object = world.CreateGameObject(kObject, &bikeRoot.transform());
  object.transform().setLocalPosition({0, 0.4f, 0.9f});  // the engine, between the wheels

  auto& sound = object.AddComponent<AudioSystem>();
  // The accelerating source first: MotoSound bends the first source of its object.
  sound.acelerando.reset(&Source(object, clips.accelerating, true, 1));
  sound.reduzindo.reset(&Source(object, clips.decelerating, false, 0.8f));
  sound.parado.reset(&Source(object, clips.idle, true, 0.7f));
  sound.corte.reset(&Source(object, clips.cut, true, 0.9f));
  sound.forwardBtn = controls.forward;
  sound.wheelieBtn = controls.wheelie1;

  // Left of the brake, on the bottom edge (a gap to the brake even at 4:3).
  MobileButtonHandler& cut =
      MakeHoldButton(world, kCutButton, canvas, {{0, 0}, {1065, 20}, {120, 100}}, 1, engine::KeyCode::C);
  engine::Text& caption = FrontDoorUi::Label(world, "Texto", cut.transform(), FrontDoorUi::Fill(), kCutCaption, 30);
  caption.setRaycastTarget(false);
  sound.corteBtn.reset(&cut);

  auto& revs = object.AddComponent<MotoSound>();
  // Revs climb through each gear and drop back at every shift.
  revs.engineRPM = engine::AnimationCurve::Linear(0, 0, 1.6f, 0.5f);
  revs.EngineFlow = 4;
  return sound;
}

}  // namespace Ridcore::BikeSound
