/*
 * Steps a World by hand and checks which component callbacks run, in what order, and how enabling,
 * activation, destruction and dead handles change that. The test behaviours append entries of the
 * form id.callback to a journal owned by the fixture, and tests clear it between stages so that a
 * comparison covers one stage alone. Adding a component to an active object awakens and enables it
 * at once, while Start and the frame callbacks wait for the next step. Destruction also waits for
 * a step, so references to an object stay usable until then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Records every callback it receives into a shared journal.
class Recorder : public Behaviour {
 public:
  // AddComponent supplies the GameObject and passes the remaining arguments on. The journal is
  // borrowed, not owned, and must outlive the component because OnDestroy still writes to it.
  Recorder(GameObject& go, std::vector<std::string>* journal, std::string id)
      : Behaviour(go), journal_(journal), id_(std::move(id)) {}
  int seenValue = 0;
  // Copy of seenValue taken when Start runs; -1 means Start has not run yet.
  int valueAtStart = -1;

 protected:
  void Awake() override { log("Awake"); }
  void OnEnable() override { log("OnEnable"); }
  void Start() override {
    valueAtStart = seenValue;
    log("Start");
  }
  void FixedUpdate() override { log("FixedUpdate"); }
  void Update() override { log("Update"); }
  void LateUpdate() override { log("LateUpdate"); }
  void OnGUI() override { log("OnGUI"); }
  void OnDisable() override { log("OnDisable"); }
  void OnDestroy() override { log("OnDestroy"); }

 private:
  void log(const char* what) { journal_->push_back(id_ + "." + what); }
  std::vector<std::string>* journal_;
  std::string id_;
};

struct LifecycleTest : ::testing::Test {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  World world;
  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  void SetUp() override { world.log().addSink(capture); }
};

}  // namespace

TEST_F(LifecycleTest, FullOrderOfOneBehaviourOverTwoFramesAndDestroy) {
  auto& go = world.CreateGameObject("A");
  go.AddComponent<Recorder>(&journal, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  journal.clear();

  world.step(0.02);  // exactly one fixed step
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
  journal.clear();

  world.Destroy(go);
  EXPECT_TRUE(journal.empty()) << "destroy is deferred to the end of the frame";
  // A zero delta runs no FixedUpdate, but the doomed object still gets its Update, LateUpdate and
  // OnGUI before it is disabled and destroyed at the end of the frame.
  world.step(0.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnGUI", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, StartSeesFieldsWrittenAfterInstantiate) {
  // The builder captures the fixture for its journal. Awake and OnEnable run inside its
  // AddComponent call, so both are over before Instantiate returns.
  world.templates().add("thing", [this](World& w) -> GameObject& {
    auto& root = w.CreateGameObject("Thing");
    root.AddComponent<Recorder>(&journal, "t");
    return root;
  });
  GameObject* go = world.Instantiate("thing", Vec3(1, 2, 3), math::kIdentity);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  // Written after Awake but before the first step, which is the window a caller has to configure a
  // new object. Start then copies 42 into valueAtStart.
  go->GetComponent<Recorder>()->seenValue = 42;
  world.step(0.0);
  EXPECT_EQ(go->GetComponent<Recorder>()->valueAtStart, 42);
  EXPECT_EQ(go->transform().position(), Vec3(1, 2, 3));
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsWhenFirstEnabled) {
  auto& go = world.CreateGameObject("A");
  auto& r = go.AddComponent<Recorder>(&journal, "a");
  // Awake and OnEnable have already run, so this adds OnDisable. Start stays pending through both
  // steps instead of being dropped, and comes with the first frame in which the behaviour is
  // enabled.
  r.setEnabled(false);
  world.step(0.0);
  world.step(0.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  journal.clear();
  r.setEnabled(true);
  world.step(0.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(LifecycleTest, ComponentsOfOneObjectStartInTheirOrder) {
  auto& go = world.CreateGameObject("A");
  go.AddComponent<Recorder>(&journal, "first");
  go.AddComponent<Recorder>(&journal, "second");
  journal.clear();
  world.step(0.0);
  // Fatal on purpose: the indexing below would be out of bounds on a shorter journal.
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0], "first.Start");
  EXPECT_EQ(journal[1], "second.Start");
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivationAndStopsUpdating) {
  auto& parent = world.CreateGameObject("Parent");
  // Deactivated before the child exists, so the component added under it gets no Awake at all
  // until the parent is activated.
  parent.SetActive(false);
  auto& child = world.CreateGameObject("Child", &parent.transform());
  child.AddComponent<Recorder>(&journal, "c");
  world.step(0.0);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // Lets Start and the first frame callbacks pass, so that the journal cleared next can show
  // OnDisable as the only effect of deactivation.
  world.step(0.0);
  journal.clear();
  parent.SetActive(false);
  world.step(0.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyingTwiceOrAfterDeathIsANoOp) {
  auto& go = world.CreateGameObject("A");
  go.AddComponent<Recorder>(&journal, "a");
  // The reference go dangles once the step has destroyed the object; from then on only this handle
  // may be asked about it.
  Handle<GameObject> h(go);
  world.Destroy(go);
  world.Destroy(go);
  world.step(0.0);
  EXPECT_FALSE(h.alive());
  world.Destroy(h.get());  // null: nothing happens
  world.step(0.0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
  auto& go = world.CreateGameObject("A");
  Handle<GameObject> h(go);
  // The delay runs on scaled time. At scale 0, 100 steps of 0.1 add nothing to it. At scale 1, 11
  // steps give 1.1 seconds, and the one step beyond ten keeps rounding in the sum from leaving it
  // just short of 1.0.
  world.Destroy(go, 1.0f);
  world.time().setTimeScale(0);
  for (int i = 0; i < 100; ++i) world.step(0.1);
  EXPECT_TRUE(h.alive());
  world.time().setTimeScale(1);
  for (int i = 0; i < 11; ++i) world.step(0.1);
  EXPECT_FALSE(h.alive());
}

namespace {

class UsesDeadPartner : public Behaviour {
 public:
  using Behaviour::Behaviour;
  Handle<GameObject> partner;
  int updates = 0;

 protected:
  void Update() override {
    // Counted before the handle is used, so a frame whose Update throws is counted too.
    ++updates;
    partner->setName("touched");  // throws once the partner is gone
  }
};

}  // namespace

TEST_F(LifecycleTest, DeadHandleUseIsLoggedAndTheGameGoesOn) {
  auto& partner = world.CreateGameObject("Partner");
  auto& user = world.CreateGameObject("User").AddComponent<UsesDeadPartner>();
  user.partner = Handle<GameObject>(partner);
  // Created after the user, so its Update comes later in the frame and would be missing if the
  // exception ended the update pass.
  auto& other = world.CreateGameObject("Other").AddComponent<Recorder>(&journal, "o");
  world.step(0.0);
  world.Destroy(partner);
  // The partner is still alive during this frame's Update and goes at its end. The throw therefore
  // comes in the third step, and the count of 3 shows that Update was still entered.
  world.step(0.0);
  journal.clear();
  world.step(0.0);
  EXPECT_EQ(user.updates, 3);
  EXPECT_TRUE(capture->contains("UsesDeadPartner on 'User' Update: reference to a destroyed GameObject", LogLevel::Error));
  EXPECT_NE(std::find(journal.begin(), journal.end(), "o.Update"), journal.end());
  (void)other;

  // Its handle was never assigned, which is reported with a different message from a handle whose
  // object has died.
  UsesDeadPartner& unset = world.CreateGameObject("Unset").AddComponent<UsesDeadPartner>();
  world.step(0.0);
  EXPECT_EQ(unset.updates, 1);
  EXPECT_TRUE(capture->contains("unassigned reference to GameObject"));
}

namespace {

// Has only an Update; every other frame callback is the do-nothing default.
class UpdateOnly : public Behaviour {
 public:
  UpdateOnly(GameObject& go, std::vector<std::string>* journal, std::string id)
      : Behaviour(go), journal_(journal), id_(std::move(id)) {}
  // Optional hook, run after the journal entry is written, so a behaviour that destroys itself
  // here is still recorded for that frame.
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    journal_->push_back(id_ + ".Update");
    if (onUpdate) onUpdate();
  }

 private:
  std::vector<std::string>* journal_;
  std::string id_;
};

}  // namespace

// Behaviours without a callback are passed over in later frames; those with
// it keep running in creation order while others around them are destroyed,
// disabled, re-enabled or added.
TEST_F(LifecycleTest, FrameCallbacksKeepCreationOrderWhileBehavioursWithoutThemArePassedOver) {
  world.CreateGameObject("A").AddComponent<Recorder>(&journal, "a");
  auto& b = world.CreateGameObject("B").AddComponent<UpdateOnly>(&journal, "b");
  auto& c = world.CreateGameObject("C").AddComponent<UpdateOnly>(&journal, "c");
  world.CreateGameObject("D").AddComponent<Recorder>(&journal, "d");
  // Picks the journal entries of one callback. The dot in the suffix matters: "a.LateUpdate" ends
  // with "Update" but not with ".Update", so it is not counted as an Update.
  auto only = [&](const std::string& callback) {
    std::vector<std::string> calls;
    for (const std::string& entry : journal) {
      if (entry.ends_with("." + callback)) calls.push_back(entry);
    }
    return calls;
  };
  for (int frame = 0; frame < 3; ++frame) world.step(0.02);
  EXPECT_EQ(only("Update"), (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update",  //
                                                       "a.Update", "b.Update", "c.Update", "d.Update",  //
                                                       "a.Update", "b.Update", "c.Update", "d.Update"}));
  EXPECT_EQ(only("LateUpdate"), (std::vector<std::string>{"a.LateUpdate", "d.LateUpdate", "a.LateUpdate",
                                                           "d.LateUpdate", "a.LateUpdate", "d.LateUpdate"}));

  // b destroys itself in its Update, c is disabled by b and enabled again
  // next frame, e is added after them.
  journal.clear();
  // b runs before c, so disabling c here already removes c from the current frame, which leaves a,
  // b and d.
  b.onUpdate = [&] {
    c.setEnabled(false);
    world.Destroy(b.gameObject());
  };
  world.step(0.02);
  // c returns to its old place between a and d instead of joining the end, while the newly created
  // e comes last.
  c.setEnabled(true);
  world.CreateGameObject("E").AddComponent<UpdateOnly>(&journal, "e");
  world.step(0.02);
  EXPECT_EQ(only("Update"), (std::vector<std::string>{"a.Update", "b.Update", "d.Update",  //
                                                       "a.Update", "c.Update", "d.Update", "e.Update"}));
  // Two recorders times two frames of 0.02, with one fixed step in each, make 4.
  EXPECT_EQ(only("FixedUpdate").size(), 4u) << "a and d once a frame";
}
