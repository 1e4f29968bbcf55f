/*
 * Tests the animator from parameters through state changes to bone poses. The fixture builds a
 * Character/Hips/Spine hierarchy and a small controller whose clips turn only the spine, so its
 * yaw shows which state, or which blend of two, is being played. Tests set parameters, step the
 * world by 0.02 s and compare the clip name and the yaw. A log sink catches the warnings for
 * unknown names and unbound bones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A clip that holds one bone's rotation about y at `degrees` over its length.
std::shared_ptr<AnimationClip> TurnClip(const std::string& name, float degrees, float length = 1, bool loop = true) {
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  clip->AddRotationKey("Spine", 0, math::Euler(0, degrees, 0));
  clip->AddRotationKey("Spine", length, math::Euler(0, degrees, 0));
  return clip;
}

// Idle holds the spine at 0 degrees and Walk at 90, so a yaw in between measures the progress of
// their cross-fade. Idle is added first and is the state the tests start in. Some clip names
// differ from their state names, which keeps a check on the clip apart from a check on the state.
std::shared_ptr<AnimatorController> LocomotionController() {
  auto c = std::make_shared<AnimatorController>("Locomotion");
  c->AddParameter("Speed", AnimatorParameterType::Float);
  c->AddParameter("Grounded", AnimatorParameterType::Bool);
  c->AddParameter("Gear", AnimatorParameterType::Int);
  c->AddParameter("Jump", AnimatorParameterType::Trigger);
  c->AddState({.name = "Idle",
               .clip = TurnClip("MotoIdle", 0),
               .transitions = {{.destination = "Walk",
                                .conditions = {{"Speed", AnimatorConditionMode::Greater, 0.1f}},
                                .duration = 0}}});
  c->AddState({.name = "Walk",
               .clip = TurnClip("Walk", 90),
               .transitions = {{.destination = "Idle",
                                .conditions = {{"Speed", AnimatorConditionMode::Less, 0.1f}},
                                .duration = 0.2f}}});
  // No condition guards the way back: reaching exit time 1, the end of this unlooped 0.5 s clip,
  // is enough.
  c->AddState({.name = "Jump",
               .clip = TurnClip("JumpClip", 0, 0.5f, false),
               .transitions = {{.destination = "Idle", .hasExitTime = true, .exitTime = 1, .duration = 0}}});
  c->AddState({.name = "Empty"});
  // Reachable from whatever state is current, so a trigger that stayed set would send the
  // character straight back into Jump.
  c->AddAnyStateTransition(
      {.destination = "Jump", .conditions = {{"Jump", AnimatorConditionMode::If}}, .duration = 0});
  return c;
}

// Members initialise in declaration order, so the bones exist before the animator is added and its
// controller is set.
struct AnimatorTest : ::testing::Test {
  World world;
  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  GameObject& character = world.CreateGameObject("Character");
  Transform& spine = world.CreateGameObject("Spine", &world.CreateGameObject("Hips", &character.transform()).transform())
                         .transform();
  Animator& animator = character.AddComponent<Animator>();

  void SetUp() override {
    // The sink goes in before the controller, because setting a controller binds the bones and can
    // already log warnings.
    world.log().addSink(capture);
    animator.setController(LocomotionController());
  }

  std::string currentClip() const {
    auto clips = animator.GetCurrentAnimatorClipInfo(0);
    return clips.empty() ? std::string("<none>") : clips[0].clip->name();
  }
  float spineYaw() const { return math::SignedAngle180(spine.localEulerAngles().y); }
};

}  // namespace

// Runs the same spring by hand next to the animator. The velocity must carry over from step to
// step on both sides, so each step is compared and not just the end. Thirty steps of 0.02 s make
// 0.6 s, six times the 0.1 s damping time.
TEST_F(AnimatorTest, DampedSetFloatMatchesSmoothDamp) {
  const int speed = Animator::StringToHash("Speed");
  float expected = 0;
  float velocity = 0;
  for (int i = 0; i < 30; ++i) {
    animator.SetFloat(speed, 2.0f, 0.1f, 0.02f);
    expected = math::SmoothDamp(expected, 2.0f, velocity, 0.1f, 0.02f);
    ASSERT_FLOAT_EQ(animator.GetFloat(speed), expected) << "step " << i;
  }
  EXPECT_NEAR(animator.GetFloat(speed), 2.0f, 0.01f) << "converges within a few damping times";

  // An undamped set stops the spring: the next damped step starts from rest.
  animator.SetFloat(speed, 0.0f);
  // Velocity left over from the first spring would make this value differ from a spring started at
  // 0 with no velocity.
  animator.SetFloat(speed, 1.0f, 0.1f, 0.02f);
  float restVelocity = 0;
  EXPECT_FLOAT_EQ(animator.GetFloat(speed), math::SmoothDamp(0.0f, 1.0f, restVelocity, 0.1f, 0.02f));
}

TEST_F(AnimatorTest, IdsAndNamesAddressTheSameParameters) {
  // The second string is put together at run time, so equal ids must come from the characters and
  // not from a shared literal.
  EXPECT_EQ(Animator::StringToHash("Speed"), Animator::StringToHash(std::string("Sp") + "eed"));
  EXPECT_NE(Animator::StringToHash("H"), Animator::StringToHash("V"));

  animator.SetFloat("Speed", 3.5f);
  EXPECT_FLOAT_EQ(animator.GetFloat(Animator::StringToHash("Speed")), 3.5f);
  animator.SetFloat(Animator::StringToHash("Speed"), 1.25f);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.25f);
  animator.SetBool(Animator::StringToHash("Grounded"), true);
  EXPECT_TRUE(animator.GetBool("Grounded"));
  animator.SetInteger("Gear", 4);
  EXPECT_EQ(animator.GetInteger(Animator::StringToHash("Gear")), 4);
  EXPECT_TRUE(capture->entries().empty()) << "no warnings for declared parameters";
}

// Three uses of "Missing" give one warning and the bool write to the float "Speed" gives another,
// hence two. A rejected write changes nothing, and reading an unknown float gives 0.
TEST_F(AnimatorTest, UnknownOrMistypedParameterIsIgnoredWithOneWarning) {
  animator.SetFloat("Missing", 1.0f);
  animator.SetFloat("Missing", 2.0f);
  EXPECT_FLOAT_EQ(animator.GetFloat("Missing"), 0.0f);
  animator.SetBool("Speed", true);  // a float parameter
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);

  int warnings = 0;
  for (const auto& e : capture->entries()) warnings += e.level == LogLevel::Warning ? 1 : 0;
  EXPECT_EQ(warnings, 2) << "one per parameter id";
  EXPECT_TRUE(capture->contains("Missing", LogLevel::Warning));
}

// There is no world step in this test: Play must switch the state within the call itself.
TEST_F(AnimatorTest, PlayChangesTheCurrentClipAtOnce) {
  EXPECT_EQ(currentClip(), "MotoIdle");
  animator.Play("Walk");
  EXPECT_EQ(currentClip(), "Walk");
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  animator.Play("Empty");
  EXPECT_EQ(currentClip(), "<none>") << "a state without a clip reports no clip";
  EXPECT_TRUE(animator.GetCurrentAnimatorClipInfo(1).empty()) << "only layer 0 exists";

  // An unknown state logs a warning and leaves the current state, here Empty, in place.
  animator.Play("NoSuchState");
  EXPECT_TRUE(capture->contains("NoSuchState", LogLevel::Warning));
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Empty"));
}

TEST_F(AnimatorTest, TransitionsFollowParametersAndPoseTheBones) {
  world.step(0.02);
  EXPECT_EQ(currentClip(), "MotoIdle");
  EXPECT_NEAR(spineYaw(), 0.0f, 1e-3f);

  animator.SetFloat("Speed", 1.0f);
  world.step(0.02);
  EXPECT_EQ(currentClip(), "Walk") << "a zero-duration transition switches in the frame it holds";
  EXPECT_NEAR(spineYaw(), 90.0f, 1e-3f);

  // Walk -> Idle cross-fades over 0.2 s: halfway the pose is halfway.
  animator.SetFloat("Speed", 0.0f);
  world.step(0.02);  // transition starts
  EXPECT_TRUE(animator.IsInTransition(0));
  // The step that starts the transition adds no blend time. Five more make 0.1 s of 0.2 s, so the
  // yaw is halfway from 90 to 0. One step is worth 9 degrees, so the 0.5 tolerance would catch a
  // step too many or too few.
  for (int i = 0; i < 5; ++i) world.step(0.02);
  EXPECT_NEAR(spineYaw(), 45.0f, 0.5f);
  EXPECT_EQ(currentClip(), "Walk") << "the source state stays current during the cross-fade";
  // Eleven steps are 0.22 s, just past the end of the fade.
  for (int i = 0; i < 6; ++i) world.step(0.02);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_EQ(currentClip(), "MotoIdle");
  EXPECT_NEAR(spineYaw(), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeReturns) {
  animator.SetTrigger("Jump");
  world.step(0.02);
  EXPECT_EQ(currentClip(), "JumpClip");
  // The 0.5 s clip ends and its exit-time transition returns to Idle; the
  // consumed trigger does not send it back.
  for (int i = 0; i < 26; ++i) world.step(0.02);
  EXPECT_EQ(currentClip(), "MotoIdle");
  world.step(0.02);
  EXPECT_EQ(currentClip(), "MotoIdle");
}

// A parameter set while the animator is disabled is kept, and it drives the transition in the
// first step after enabling.
TEST_F(AnimatorTest, DisabledAnimatorDoesNotEvaluate) {
  animator.setEnabled(false);
  animator.SetFloat("Speed", 1.0f);
  world.step(0.02);
  EXPECT_EQ(currentClip(), "MotoIdle");
  animator.setEnabled(true);
  world.step(0.02);
  EXPECT_EQ(currentClip(), "Walk");
}

// Uses a world of its own because the fixture has a Spine. The warning is due when the controller
// is set, before any step.
TEST(AnimatorBindingTest, MissingBoneIsReported) {
  World world;
  auto capture = std::make_shared<CaptureLogSink>();
  world.log().addSink(capture);
  auto& go = world.CreateGameObject("NoBones");
  go.AddComponent<Animator>().setController(LocomotionController());
  EXPECT_TRUE(capture->contains("'Spine' not found", LogLevel::Warning));
  world.step(0.02);  // evaluates without the bone
}

// Halfway between the keys at 0 and 1 the rotation is 45 degrees. The position keys span 2 s, so
// time 0.5 is a quarter of the way and z is 4 / 4 = 1.
TEST(AnimationClipTest, SamplesBetweenKeysAndWrapsOrHolds) {
  AnimationClip clip("Clip", 2, true);
  clip.AddRotationKey("B", 1, math::Euler(0, 90, 0));
  clip.AddRotationKey("B", 0, math::Euler(0, 0, 0));  // keys are kept sorted
  clip.AddPositionKey("B", 0, Vec3(0, 0, 0));
  clip.AddPositionKey("B", 2, Vec3(0, 0, 4));
  const BoneCurve& curve = clip.curves().at(0);
  Quat r;
  Vec3 p;
  ASSERT_TRUE(curve.sampleRotation(0.5f, r));
  EXPECT_NEAR(math::Angle(r, math::Euler(0, 45, 0)), 0.0f, 0.01f);
  ASSERT_TRUE(curve.samplePosition(0.5f, p));
  EXPECT_NEAR(p.z, 1.0f, 1e-5f);
  curve.sampleRotation(5.0f, r);
  EXPECT_NEAR(math::Angle(r, math::Euler(0, 90, 0)), 0.0f, 0.01f) << "the last key holds";

  // A looping clip wraps, 2.5 - 2 = 0.5, while an unlooped one stops at its length of 2.
  EXPECT_FLOAT_EQ(clip.clipTime(2.5f), 0.5f);
  AnimationClip once("Once", 2, false);
  EXPECT_FLOAT_EQ(once.clipTime(2.5f), 2.0f);
}
