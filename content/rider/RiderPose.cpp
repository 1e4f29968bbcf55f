/*
 * Gives a finished rider its pose component, its fingers and the two tricks, then puts the trick
 * buttons on the bike's camera canvas. Build makes the hands first, because the hand-down trick
 * needs the left hand's controller. Each trick is a list of members, which pair an object to move
 * with a spot to move it to, plus the value that drives it. The buttons know a trick only by its
 * position in the list, so BuildTricks and BuildButtons must agree on that order.
 */
#include "content/rider/RiderPose.h"

#include <string>

#include "content/Visuals.h"
#include "content/moto/MotoTemplates.h"
#include "content/rider/RiderBody.h"
#include "content/rider/RiderModel.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/core/World.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/Tags.h"
#include "game/moto/ChangeManobra.h"
#include "game/moto/HandController.h"
#include "game/moto/Manobra.h"
#include "game/moto/ManobrasController.h"
#include "game/moto/MotoProceduralIKHandler.h"
#include "game/moto/TricksSystem.h"

namespace Ridcore::RiderPose {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;

namespace {

const engine::Vec4 kGlove{0.06f, 0.06f, 0.07f, 1};
// A finger: a pivot at the glove's lower edge, curled round the grip at rest.
const Vec3 kFingerSize{0.018f, 0.07f, 0.022f};
// Degrees. The four fingers take all of it, the thumb 0.6 of it, which is 45.
constexpr float kFingerCurl = 75;

// A name that is not found gives back the starting transform, so a missing hand bone puts the
// fingers on the body's root instead of stopping the build.
Transform& Require(Transform& from, const char* name) {
  Transform* found = from.FindDeep(name);
  return found ? *found : from;
}

GameObject& Point(engine::World& world, const std::string& name, Transform& parent, const Vec3& local) {
  GameObject& point = world.CreateGameObject(name, &parent);
  point.transform().setLocalPosition(local);
  return point;
}

// Four fingers and a thumb under a hand bone; side -1 left, +1 right.
HandController& BuildHand(engine::World& world, Transform& handBone, const char* name, float side) {
  GameObject& hand = Point(world, name, handBone, {0, -0.1f, 0.0f});
  auto mesh = Visuals::Of(world).mesh("rider.finger", [] { return engine::primitives::Box(kFingerSize); });
  auto paint = Visuals::Of(world).colour("rider.finger", kGlove);
  for (int i = 0; i < 5; ++i) {
    const bool thumb = i == 4;
    // The four fingers sit 0.019 apart, at x -0.028, -0.009, 0.010 and 0.029. The thumb's x has
    // the opposite sign to side: the left hand, -1, gets +0.045.
    const Vec3 at = thumb ? Vec3(-side * 0.045f, 0.04f, 0.02f) : Vec3(-0.028f + 0.019f * static_cast<float>(i), 0, 0.01f);
    GameObject& finger = Point(world, "Dedo" + std::to_string(i), hand.transform(), at);
    finger.transform().setLocalRotation(thumb ? math::Euler(kFingerCurl * 0.6f, 0, side * 40) : math::Euler(kFingerCurl, 0, 0));
    // Hung half a finger length (0.035) below the pivot, so the turn above swings the finger from
    // its end and not about its middle.
    GameObject& bone = Point(world, "Falange", finger.transform(), {0, -kFingerSize.y * 0.5f, 0});
    Visuals::Show(bone, mesh, paint);
  }
  return hand.AddComponent<HandController>();
}

MemberConfig Member(Transform& object, Transform& moveTo) {
  MemberConfig member;
  member.objectToMove.reset(&object);
  member.moveTo.reset(&moveTo);
  return member;
}

void BuildTricks(engine::World& world, GameObject& bike, GameObject& rider, HandController& leftHand) {
  Transform& root = bike.transform();
  Transform& rig = Require(rider.transform(), RiderModel::kRig);
  Transform& hipIK = Require(rig, RiderModel::kHipIK);
  Transform& chestIK = Require(rig, RiderModel::kChestIK);
  Transform& leftGrip = Require(root, "PunhoEsquerdo");

  GameObject& holder = Point(world, kTricks, root, {});
  holder.AddComponent<TricksSystem>();
  auto& tricks = bike.AddComponent<ManobrasController>();

  // The left hand set down on the ground beside the bike, open, the chest
  // leaning toward it; time alone drives it.
  GameObject& handDown = Point(world, kHandDown, root, {});
  auto& down = handDown.AddComponent<Manobra>();
  // With the root one wheel radius above the ground, as the bike is spawned, this spot lies 0.04
  // above it, the same gap as distanceFromGround below.
  GameObject& handSpot = Point(world, "AlvoMao", root, {-0.7f, -MotoTemplates::kWheelRadius + 0.04f, 1.0f});
  MemberConfig hand = Member(leftGrip, handSpot.transform());
  hand.willLeaveParent = true;
  hand.willTouchGround = true;
  hand.distanceFromGround = 0.04f;
  hand.hand.reset(&leftHand);
  GameObject& chestSpot = Point(world, "AlvoPeito", rig, chestIK.localPosition() + Vec3(-0.45f, -0.25f, 0.25f));
  // The list takes copies, so the hand's flags have to be set before this line.
  down.members = {hand, Member(chestIK, chestSpot.transform())};
  down.valueAttached = {AttachedValue::Nothing, 0, 1, false};

  // Standing on the pegs as the front rises from 10 to 40 degrees.
  GameObject& standUp = Point(world, kStandUp, root, {});
  auto& stand = standUp.AddComponent<Manobra>();
  // The spots are offsets from where the targets are now, so the rig must already be at rest when
  // this runs: the hips go 0.28 up and 0.12 forward.
  GameObject& hipSpot = Point(world, "AlvoQuadril", rig, hipIK.localPosition() + Vec3(0, 0.28f, 0.12f));
  MemberConfig hips = Member(hipIK, hipSpot.transform());
  hips.objectRig2.reset(hipIK.gameObject().GetComponent<engine::MultiParentConstraint>());
  GameObject& leanSpot = Point(world, "AlvoPeitoEmPe", rig, chestIK.localPosition() + Vec3(0, 0.2f, 0.35f));
  stand.members = {hips, Member(chestIK, leanSpot.transform())};
  stand.valueAttached = {AttachedValue::WheelieAngle, 10, 40, true};

  // The position is the trick number: 0 sets the hand down, 1 stands up. A new order needs the
  // same change in BuildButtons.
  tricks.manobras = {&down, &stand};
}

void BuildButtons(engine::World& world, GameObject& bike) {
  Transform* canvas = bike.transform().Find(Tags::kCameraCanvasName);
  // A bike without the canvas gets no buttons; its tricks are still there.
  if (!canvas) return;
  struct Choice {
    const char* name;
    const char* caption;
    int manobra;
  };
  const Choice choices[] = {{kNoTrickButton, "Sem manobra", ManobrasController::kNone},
                            {kHandDownButton, "Mão no chão", 0},
                            {kStandUpButton, "Em pé", 1}};
  // A row across the top centre, under the respawn button's place and clear
  // of the chat panel, the wallet and the camera button at 4:3 and 16:9.
  float x = -230;
  for (const Choice& c : choices) {
    // Centres at -230, 0 and 230 with a width of 220 leave 10 between neighbours.
    engine::Button& button = FrontDoorUi::MakeButton(world, c.name, *canvas, {{0.5f, 1}, {x, -196}, {220, 48}}, c.caption);
    if (auto* label = button.GetComponentInChildren<engine::Text>()) label->setFontSize(26);
    auto& change = button.gameObject().AddComponent<ChangeManobra>();
    change.manobra = c.manobra;
    button.onClick().AddListener(change, [&change] { change.SetManobra(); });
    x += 230;
  }
}

}  // namespace

void Build(engine::World& world, GameObject& bike, GameObject& rider) {
  auto& pose = rider.AddComponent<MotoProceduralIKHandler>();
  pose.chestIKRange = {0.6f, 1};
  pose.headIKRange = {0.5f, 1};
  pose.MaxMin = {-1.04f, -1.1f};
  pose.rotationOffset = {0, 0, 0};

  Transform& body = Require(rider.transform(), RiderModel::kCharacterGeometry);
  // Only the left controller is kept, since neither trick uses the right hand.
  HandController& left = BuildHand(world, Require(body, RiderBody::kLeftHand), kLeftHand, -1);
  BuildHand(world, Require(body, RiderBody::kRightHand), kRightHand, 1);
  BuildTricks(world, bike, rider, left);
  BuildButtons(world, bike);
}

}  // namespace Ridcore::RiderPose
