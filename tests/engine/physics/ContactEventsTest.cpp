#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/TriggerListener.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

// Writes "<id> <callback> <other object>" for every callback it gets.
class ContactJournal : public Behaviour, public CollisionListener, public TriggerListener {
 public:
  // The journal is borrowed and must outlive the receiver; several receivers write to the same
  // one.
  ContactJournal(GameObject& go, std::vector<std::string>* journal, std::string id)
      : Behaviour(go), journal_(journal), id_(std::move(id)) {}

  void OnCollisionEnter(const Collision& c) override { note("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { note("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { note("CollisionExit", c); }
  void OnTriggerEnter(Collider& other) override { journal_->push_back(id_ + " TriggerEnter " + other.name()); }
  void OnTriggerStay(Collider& other) override { journal_->push_back(id_ + " TriggerStay " + other.name()); }
  void OnTriggerExit(Collider& other) override { journal_->push_back(id_ + " TriggerExit " + other.name()); }

  // The collision from the latest callback of any kind, so an exit replaces what the stay before
  // it left.
  Collision last;

 private:
  void note(const char* what, const Collision& c) {
    journal_->push_back(id_ + " " + what + " " + c.gameObject->name());
    last = c;
  }
  std::vector<std::string>* journal_;
  std::string id_;
};

struct ContactEventsTest : PhysicsScene {
  std::vector<std::string> journal;
  // Keeps only the entries of one receiver.
  std::vector<std::string> of(const std::string& id) const {
    std::vector<std::string> out;
    for (const auto& line : journal) {
      // Matches only at the start of the line, and the added space keeps one id from matching a
      // longer one that begins with it.
      if (line.rfind(id + " ", 0) == 0) out.push_back(line);
    }
    return out;
  }
};

}  // namespace

TEST_F(ContactEventsTest, CollisionEnterStayExitReachBothSidesWithNormalsTowardEach) {
  physics().setGravity({0, 0, 0});
  // The wall's face is at x = -0.5 and the ball's front starts at -1.5. At 0.04 m per step the 1 m
  // gap takes 25 steps, so 35 steps leave time for the enter and for several stays.
  GameObject& wall = staticBox("Wall", {0, 0, 0}, {1, 4, 4});
  auto& wallJournal = wall.AddComponent<ContactJournal>(&journal, "wall");
  Rigidbody& ball = dynamicBox("Ball", {-2, 0, 0});
  auto& ballJournal = ball.gameObject().AddComponent<ContactJournal>(&journal, "ball");
  ball.setVelocity({2, 0, 0});

  // A 1 m gap at 2 m/s: contact after 25 steps; then pull it away.
  steps(35);
  ASSERT_FALSE(of("ball").empty());
  EXPECT_EQ(of("ball").front(), "ball CollisionEnter Wall");
  EXPECT_EQ(of("wall").front(), "wall CollisionEnter Ball");
  EXPECT_EQ(of("ball").back(), "ball CollisionStay Wall");
  ASSERT_GT(ballJournal.last.contactCount(), 0);
  EXPECT_NEAR(ballJournal.last.GetContact(0).normal.x, -1, 1e-3f) << "toward the ball";
  EXPECT_NEAR(wallJournal.last.GetContact(0).normal.x, 1, 1e-3f) << "toward the wall";
  EXPECT_EQ(ballJournal.last.GetContact(0).thisCollider, ball.GetComponent<Collider>());
  // The field describes the other side: the wall has no body, while the wall's own receiver sees
  // the ball's.
  EXPECT_EQ(ballJournal.last.rigidbody, nullptr);
  EXPECT_EQ(wallJournal.last.rigidbody, &ball);

  // Contacts are found at the start of a step: the step that parts them
  // still touches, the next one reports the exit.
  journal.clear();
  // The first step still finds the contact and reports a stay, the second reports the exit, and
  // the third shows that nothing follows.
  ball.setVelocity({-3, 0, 0});
  steps(3);
  EXPECT_EQ(of("ball"), (std::vector<std::string>{"ball CollisionStay Wall", "ball CollisionExit Wall"}));
  EXPECT_EQ(of("wall"), (std::vector<std::string>{"wall CollisionStay Ball", "wall CollisionExit Ball"}));
}

TEST_F(ContactEventsTest, EnterCarriesTheImpactVelocityAndImpulse) {
  physics().setGravity({0, 0, 0});
  GameObject& wall = staticBox("Wall", {0, 0, 0}, {1, 4, 4});
  auto& wallJournal = wall.AddComponent<ContactJournal>(&journal, "wall");
  // The front starts 0.05 m from the wall and the ball covers 0.08 m per step, so the impact falls
  // within the two steps below.
  Rigidbody& ball = dynamicBox("Ball", {-1.05f, 0, 0});
  ball.setVelocity({4, 0, 0});
  steps(2);
  ASSERT_EQ(of("wall").front(), "wall CollisionEnter Ball");
  // Positive because it is the ball's motion as the wall sees it.
  EXPECT_NEAR(wallJournal.last.relativeVelocity.x, 4, 1e-3f) << "the ball's speed before the step";
  EXPECT_GT(wallJournal.last.impulse.x, 1.0f) << "stopping 1 kg at 4 m/s takes about 4 N s";
}

TEST_F(ContactEventsTest, TriggerEnterStayExitWithABodyOnOneSide) {
  physics().setGravity({0, 0, 0});
  // The zone spans x from -1 to 1. At 0.1 m per step the visitor goes from -3 to 3 in 60 steps,
  // which takes it fully through and out again.
  GameObject& zone = staticBox("Zone", {0, 0, 0}, {2, 2, 2});
  zone.GetComponent<Collider>()->setIsTrigger(true);
  zone.AddComponent<ContactJournal>(&journal, "zone");
  Rigidbody& visitor = dynamicBox("Visitor", {-3, 0, 0}, Vec3(0.5f));
  visitor.gameObject().AddComponent<ContactJournal>(&journal, "visitor");
  // Its near side is at z = 0.45 and the visitor reaches only 0.25, so the two never touch and any
  // line that names the statue would come from the zone.
  staticBox("Statue", {0, 0, 0.7f}, Vec3(0.5f));  // static inside the static trigger: no pair
  visitor.setVelocity({5, 0, 0});

  steps(60);  // through the zone and out of it
  const auto zoneEvents = of("zone");
  // Has to stop the test here, since the lines below read the first, second and last entries.
  ASSERT_GE(zoneEvents.size(), 3u);
  EXPECT_EQ(zoneEvents.front(), "zone TriggerEnter Visitor");
  EXPECT_EQ(zoneEvents[1], "zone TriggerStay Visitor");
  EXPECT_EQ(zoneEvents.back(), "zone TriggerExit Visitor");
  EXPECT_EQ(of("visitor").front(), "visitor TriggerEnter Zone");
  for (const auto& line : journal) EXPECT_EQ(line.find("Statue"), std::string::npos) << line;
  for (const auto& line : journal) EXPECT_EQ(line.find("Collision"), std::string::npos) << "triggers push nothing";
  EXPECT_NEAR(visitor.velocity().x, 5, 1e-4f);
}

TEST_F(ContactEventsTest, PairEndedByDisablingAColliderEndsWithoutExit) {
  GameObject& zone = staticBox("Zone", {0, 0, 0}, {2, 2, 2});
  zone.GetComponent<Collider>()->setIsTrigger(true);
  zone.AddComponent<ContactJournal>(&journal, "zone");
  Rigidbody& visitor = dynamicBox("Visitor", {0, 0, 0}, Vec3(0.5f));
  // Keeps the visitor inside the zone, so that only the disabled collider can end the pair.
  visitor.setUseGravity(false);
  steps(2);
  EXPECT_EQ(of("zone"), (std::vector<std::string>{"zone TriggerEnter Visitor", "zone TriggerStay Visitor"}));
  // Cleared after the enter and the stay, so whatever is in the journal at the end came after the
  // collider was disabled.
  journal.clear();
  visitor.GetComponent<Collider>()->setEnabled(false);
  steps(2);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ContactEventsTest, CallbackErrorsAreLoggedAndTheOtherSideStillHears) {
  class Throwing : public Behaviour, public TriggerListener {
   public:
    using Behaviour::Behaviour;
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
  };
  GameObject& zone = staticBox("Zone", {0, 0, 0}, {2, 2, 2});
  zone.GetComponent<Collider>()->setIsTrigger(true);
  // The throwing receiver sits on the zone and the journal on the visitor, so one pair has a
  // failing side and a listening side.
  zone.AddComponent<Throwing>();
  Rigidbody& visitor = dynamicBox("Visitor", {0, 0, 0}, Vec3(0.5f));
  visitor.setUseGravity(false);
  visitor.gameObject().AddComponent<ContactJournal>(&journal, "visitor");
  steps(1);
  // The logged error names the callback and carries the exception's own text.
  EXPECT_TRUE(log->contains("OnTriggerEnter: boom", LogLevel::Error));
  // One step gives an enter and no stay yet, so exactly one line is expected, despite the
  // exception on the other side.
  EXPECT_EQ(of("visitor"), (std::vector<std::string>{"visitor TriggerEnter Zone"}));
}

TEST_F(ContactEventsTest, ListenersThatJoinAPairAlreadyTouchingHearItFromTheNextStep) {
  // A box resting on the floor with nobody listening; then a listener joins
  // on one side (the body's object, the floor, or the body's object when
  // the touching collider is on a child) and hears the pair begin. It is
  // swapped for a behaviour that does not listen, and that one for a new
  // listener, each swap within one frame (the object keeps its number of
  // components): the pair goes unheard in between, and the new listener
  // hears it begin.
  class Quiet : public Behaviour {
   public:
    using Behaviour::Behaviour;
  };
  struct Case {
    const char* name;
    bool onFloor;
    bool colliderOnChild;
  };
  const Case cases[] = {
      {"on the body", false, false}, {"on the floor", true, false}, {"on the body of a child's collider", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World scene;
    GameObject& ground = scene.CreateGameObject("Floor");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({10, 1, 10});
    GameObject& box = scene.CreateGameObject("Box");
    box.transform().setPosition({0, 0.5f, 0});
    GameObject& shape = c.colliderOnChild ? scene.CreateGameObject("Part", &box.transform()) : box;
    shape.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    auto run = [&](int count) {
      for (int i = 0; i < count; ++i) scene.step(kStep);
    };
    run(20);
    GameObject& listening = c.onFloor ? ground : box;
    const std::string other = c.onFloor ? "Box" : "Floor";
    journal.clear();
    auto& first = listening.AddComponent<ContactJournal>(&journal, "first");
    run(2);
    EXPECT_EQ(of("first"), (std::vector<std::string>{"first CollisionEnter " + other, "first CollisionStay " + other}));
    // A frame without a physics step removes the destroyed component.
    scene.Destroy(first);
    scene.step(0);
    Quiet& quiet = listening.AddComponent<Quiet>();
    run(2);
    scene.Destroy(quiet);
    scene.step(0);
    listening.AddComponent<ContactJournal>(&journal, "second");
    run(1);
    EXPECT_EQ(of("second"), (std::vector<std::string>{"second CollisionEnter " + other}));
  }
}

// Pairs whose layers are set to ignore each other, or that are ignored by
// name, are heard by nobody; also where the solver takes no contacts
// (triggers, bodies asleep on each other), so nothing filters them there
// but the events themselves.
TEST_F(ContactEventsTest, IgnoredPairsAreHeardByNobodyWhereverTheyTouch) {
  enum class Ignore { Nothing, Layers, Pair };
  struct Case {
    const char* name;
    bool trigger;  // a trigger box around the lower box, else a box resting on it
    Ignore ignore;
    bool heard;
  } cases[] = {
      {"resting, nothing ignored", false, Ignore::Nothing, true},
      {"resting, layers ignored while asleep", false, Ignore::Layers, false},
      {"trigger, nothing ignored", true, Ignore::Nothing, true},
      {"trigger, layers ignored", true, Ignore::Layers, false},
      {"trigger, pair ignored", true, Ignore::Pair, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World scene;
    PhysicsWorld& physics = scene.system<PhysicsWorld>();
    std::vector<std::string> heard;
    GameObject& ground = scene.CreateGameObject("Floor");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({20, 1, 20});
    GameObject& lower = scene.CreateGameObject("Lower");
    lower.transform().setPosition({0, 0.5f, 0});
    lower.AddComponent<BoxCollider>();
    lower.AddComponent<Rigidbody>();
    GameObject& upper = scene.CreateGameObject("Upper");
    upper.setLayer(9);
    if (c.trigger) {
      upper.transform().setPosition({0, 0.5f, 0});
      BoxCollider& zone = upper.AddComponent<BoxCollider>();
      zone.setSize(Vec3(2));
      zone.setIsTrigger(true);
    } else {
      upper.transform().setPosition({0, 1.5f, 0});
      upper.AddComponent<BoxCollider>();
      upper.AddComponent<Rigidbody>();
    }
    // Settle until both bodies sleep, then ignore the pair and listen.
    for (int i = 0; i < 200; ++i) scene.step(kStep);
    ASSERT_TRUE(lower.GetComponent<Rigidbody>()->IsSleeping());
    if (c.ignore == Ignore::Layers) physics.IgnoreLayerCollision(0, 9);
    if (c.ignore == Ignore::Pair) physics.IgnoreCollision(*lower.GetComponent<Collider>(), *upper.GetComponent<Collider>());
    upper.AddComponent<ContactJournal>(&heard, "upper");
    for (int i = 0; i < 5; ++i) scene.step(kStep);
    const bool any = std::any_of(heard.begin(), heard.end(),
                                 [](const std::string& line) { return line.find("Lower") != std::string::npos; });
    EXPECT_EQ(any, c.heard);
  }
}
