/*
 * Assembles the walking character as one object with its model as a child, and draws the aiming
 * crosshair pixel by pixel. Physics, animator and behaviours all sit on the root, whose origin is
 * at the feet, while the skeleton hangs below it at hip height. The crosshair is drawn once per
 * World and shared. The camera must exist before the character, which keeps a handle to its
 * transform.
 */
#include "content/onfoot/OnFootCharacter.h"

#include <cmath>

#include "content/onfoot/OnFootAnimation.h"
#include "content/rider/RiderBody.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture.h"
#include "game/common/Tags.h"
#include "game/onfoot/AimBehaviourBasicMobile.h"
#include "game/onfoot/BasicBehaviourMobile.h"
#include "game/onfoot/FlyBehaviourMobile.h"
#include "game/onfoot/MoveBehaviourMobile.h"

namespace Ridcore::OnFootCharacter {

namespace {

// The hips stand this high above the feet in the rest pose.
constexpr float kHipsHeight = 1.0f;

struct Cache {
  engine::TextureRef crosshair;
};

// A thin white ring with a dot, 32 pixels across.
engine::TextureRef Crosshair(engine::World& world) {
  Cache& cache = world.statics<Cache>();
  if (cache.crosshair) return cache.crosshair;
  constexpr int kSize = 32;
  auto texture = std::make_shared<engine::Texture>(kSize, kSize, "Mira");
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Measured from pixel centres to the middle of the texture, which lies between pixels 15 and
      // 16, so the drawing is symmetric.
      const float dx = static_cast<float>(x) + 0.5f - kSize / 2.0f;
      const float dy = static_cast<float>(y) + 0.5f - kSize / 2.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // The ring ends at 13.5 of the 16 pixels, leaving a clear border. The dot is 12 pixels: a 4
      // x 4 block without its corners, whose centres are about 2.12 away.
      const bool on = (r > 11 && r < 13.5f) || r < 2;
      texture->SetPixel(x, y, on ? engine::Vec4(1, 1, 1, 0.9f) : engine::Vec4(0, 0, 0, 0));
    }
  }
  cache.crosshair = texture;
  return cache.crosshair;
}

}  // namespace

engine::GameObject& Build(engine::World& world, const engine::Vec3& position, float yaw, engine::Transform& camera) {
  engine::GameObject& character = world.CreateGameObject(kName);
  // A caller that finds bikes by this tag has to clear it on the walker, as the city scene does.
  character.setTag(Tags::kPlayer);
  character.transform().SetPositionAndRotation(position, engine::math::Euler(0, yaw, 0));

  engine::GameObject& model = world.CreateGameObject(kModel, &character.transform());
  model.transform().setLocalPosition({0, kHipsHeight - 0.1f, 0});
  RiderBody::Dress(world, RiderBody::BuildSkeleton(world, model.transform(), false));

  auto& body = character.AddComponent<engine::Rigidbody>();
  body.setMass(kMass);
  body.setFreezeRotation(true);
  auto& capsule = character.AddComponent<engine::CapsuleCollider>();
  capsule.setRadius(kRadius);
  capsule.setHeight(kHeight);
  // Half the height up, so the capsule spans 0 to 1.8 m and its bottom meets the feet origin.
  capsule.setCenter({0, kHeight / 2, 0});
  character.AddComponent<engine::Animator>().setController(OnFootAnimation::Controller(world));

  auto& manager = character.AddComponent<BasicBehaviourMobile>();
  // Set after AddComponent returns, so code run while the component is being added can't use the
  // camera yet.
  manager.playerCamera = engine::Handle<engine::Transform>(camera);
  character.AddComponent<MoveBehaviourMobile>();
  character.AddComponent<FlyBehaviourMobile>();
  character.AddComponent<AimBehaviourBasicMobile>().crosshair = Crosshair(world);
  return character;
}

}  // namespace Ridcore::OnFootCharacter
