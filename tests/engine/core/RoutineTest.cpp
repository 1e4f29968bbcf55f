/*
 * Checks how coroutines started on a behaviour run, wait, fail and end. A routine runs up to its
 * first wait inside StartCoroutine, and later steps of the world resume it once its wait is over.
 * The routines report through pointers to locals of the test, so those locals must live as long as
 * the routine may run. The tests also cover delayed calls, and tasks completed from another thread
 * through the world's main thread queue.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Task.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Adds nothing to Behaviour; it exists to own the routines under test.
class Host : public Behaviour {
 public:
  using Behaviour::Behaviour;
};

struct RoutineTest : ::testing::Test {
  World world;
  Host* host = nullptr;
  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  void SetUp() override {
    world.log().addSink(capture);
    host = &world.CreateGameObject("Host").AddComponent<Host>();
  }
  // Steps until `done` or a frame limit; returns the frames stepped.
  int stepUntil(const std::function<bool()>& done, double dt, int limit = 1000) {
    int frames = 0;
    while (!done() && frames < limit) {
      world.step(dt);
      ++frames;
    }
    return frames;
  }
};

// Counts before it waits, so starting it gives 1 and each frame adds 1. It never returns, so it
// ends only when it is stopped or its owner goes away.
Routine Counter(int* value) {
  while (true) {
    ++*value;
    co_await NextFrame{};
  }
}

Routine SecondsThen(float seconds, bool realTime, bool* done) {
  if (realTime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
  *done = true;
}

}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitWhenStartedThenOncePerFrame) {
  int value = 0;
  host->StartCoroutine(Counter(&value));
  EXPECT_EQ(value, 1);
  world.step(0.016);
  world.step(0.016);
  EXPECT_EQ(value, 3);
}

struct WaitCase {
  const char* name;
  bool realTime;
  float timeScale;
  bool expectDone;
};

// Reuses the fixture with its world and host, and adds the clock settings as a parameter.
class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, TimedWaitsFollowTheirClock) {
  const WaitCase& c = GetParam();
  world.time().setTimeScale(c.timeScale);
  bool done = false;
  host->StartCoroutine(SecondsThen(1.0f, c.realTime, &done));
  for (int i = 0; i < 9; ++i) world.step(0.1);
  EXPECT_FALSE(done) << "0.9 s is not enough";
  // Two more steps reach 1.1 s, past the one-second wait even if the 0.1 s steps sum to slightly
  // less than they should.
  for (int i = 0; i < 2; ++i) world.step(0.1);
  EXPECT_EQ(done, c.expectDone);
}

// Only the game clock at scale 0 expects no completion; the real-time wait ends at either scale.
// The last argument names each case after its `name` field.
INSTANTIATE_TEST_SUITE_P(Clocks, RoutineWaitTest,
                         ::testing::Values(WaitCase{"game_scale1", false, 1.0f, true},
                                           WaitCase{"game_scale0", false, 0.0f, false},
                                           WaitCase{"real_scale1", true, 1.0f, true},
                                           WaitCase{"real_scale0", true, 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The condition captures the pointer rather than the value, so it sees the flag change after the
// routine has started.
Routine UntilThen(const bool* flag, int* resumedAtFrame, World* world) {
  co_await WaitUntil{[flag] { return *flag; }};
  *resumedAtFrame = static_cast<int>(world->time().frameCount());
}

Routine AfterPhysics(int* fixedSteps, World* world, double* fixedTimeSeen) {
  co_await WaitForFixedUpdate{};
  ++*fixedSteps;
  *fixedTimeSeen = world->time().fixedTime();
}

}  // namespace

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  bool flag = false;
  int frame = -1;
  host->StartCoroutine(UntilThen(&flag, &frame, &world));
  world.step(0.01);
  world.step(0.01);
  EXPECT_EQ(frame, -1);
  flag = true;
  world.step(0.01);
  // The flag was false in frames 1 and 2, so the routine resumes during frame 3.
  EXPECT_EQ(frame, 3);
}

TEST_F(RoutineTest, FixedStepWaitResumesAfterTheNextFixedStepOnlyWhenTimeRuns) {
  int steps = 0;
  double seen = -1;
  world.time().setTimeScale(0);
  host->StartCoroutine(AfterPhysics(&steps, &world, &seen));
  world.step(0.05);
  EXPECT_EQ(steps, 0) << "no fixed step while time is stopped";
  world.time().setTimeScale(1);
  // 0.02 s is one fixed step. The routine resumes after that step has been counted, so it reads a
  // fixedTime of 0.02 rather than 0.
  world.step(0.02);
  EXPECT_EQ(steps, 1);
  EXPECT_NEAR(seen, 0.02, 1e-9);
}

namespace {

// Each stage appends a digit to `log`: 1 before the wait, 2 after it, and 3 from the parent, so
// the final number shows the order.
Routine Child(int* log) {
  *log = *log * 10 + 1;
  co_await NextFrame{};
  *log = *log * 10 + 2;
  throw std::runtime_error("child failed");
}

Routine Parent(int* log, bool* caught) {
  try {
    // The child's exception surfaces at this co_await, so an ordinary try block in the parent can
    // catch it.
    co_await Child(log);
  } catch (const std::runtime_error&) {
    *caught = true;
  }
  *log = *log * 10 + 3;
}

Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

}  // namespace

TEST_F(RoutineTest, ChildRoutineRunsInsideParentAndItsFailureRethrows) {
  int log = 0;
  bool caught = false;
  host->StartCoroutine(Parent(&log, &caught));
  // The child has already run to its own wait inside StartCoroutine; nesting costs no extra frame.
  EXPECT_EQ(log, 1);
  world.step(0.01);
  // One step finishes both: 1 becomes 12 in the child, and after the catch the parent makes it
  // 123.
  EXPECT_EQ(log, 123);
  EXPECT_TRUE(caught);
}

TEST_F(RoutineTest, UncaughtFailureIsLoggedWithItsOwner) {
  host->StartCoroutine(Throws());
  world.step(0.01);
  EXPECT_TRUE(capture->contains("Host routine: boom", LogLevel::Error));
  // A failed routine is removed as well as logged, so it is not resumed again.
  EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationAndDestroyButNotWithDisable) {
  int value = 0;
  host->StartCoroutine(Counter(&value));
  host->setEnabled(false);
  world.step(0.01);
  EXPECT_EQ(value, 2) << "a disabled behaviour's routines go on";
  host->gameObject().SetActive(false);
  world.step(0.01);
  EXPECT_EQ(value, 2);

  host->gameObject().SetActive(true);
  host->StartCoroutine(Counter(&value));
  world.Destroy(host->gameObject());
  world.step(0.01);  // runs this frame, then the object dies
  // Read after the step, because the routine still had its turn in the frame that destroyed its
  // owner.
  const int afterDestroy = value;
  world.step(0.01);
  EXPECT_EQ(value, afterDestroy);
  EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, StopOneAndStopAll) {
  int a = 0, b = 0;
  RoutineId ida = host->StartCoroutine(Counter(&a));
  host->StartCoroutine(Counter(&b));
  host->StopCoroutine(ida);
  world.step(0.01);
  // `a` keeps the 1 from its start, while `b` had one more frame.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_FALSE(ida.running());
  host->StopAllCoroutines();
  world.step(0.01);
  EXPECT_EQ(b, 2);
}

TEST_F(RoutineTest, InvokeCountsGameTimeAndCanBeCancelled) {
  int calls = 0;
  host->Invoke([&] { ++calls; }, 0.5f);
  EXPECT_TRUE(host->IsInvoking());
  // 0.4 s is short of the 0.5 s delay; the two steps after the check bring it to 0.6 s.
  for (int i = 0; i < 4; ++i) world.step(0.1);
  EXPECT_EQ(calls, 0);
  for (int i = 0; i < 2; ++i) world.step(0.1);
  EXPECT_EQ(calls, 1);
  host->InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
  for (int i = 0; i < 5; ++i) world.step(0.1);
  // One call came from Invoke, and five steps at a 0.1 s period add at least four. The bound
  // leaves one tick for rounding.
  EXPECT_GE(calls, 5);
  host->CancelInvoke();
  const int before = calls;
  for (int i = 0; i < 5; ++i) world.step(0.1);
  EXPECT_EQ(calls, before);
}

namespace {

// The task is taken by value, so the coroutine keeps its own copy after the caller's temporary is
// gone.
Routine AwaitTask(Task<int> task, int* out, std::string* error) {
  try {
    *out = co_await task;
  } catch (const std::exception& e) {
    *error = e.what();
  }
}

}  // namespace

TEST_F(RoutineTest, TaskCompletionPostedFromAnotherThreadResumesOnTheMainThread) {
  TaskSource<int> source;
  int out = 0;
  std::string error;
  host->StartCoroutine(AwaitTask(source.task(), &out, &error));
  // The worker does not complete the task itself; it posts a closure that does. `mutable` lets
  // that closure call setValue on its captured copy of the source.
  std::thread worker([queue = world.mainThreadQueue(), source] { queue->post([source]() mutable { source.setValue(7); }); });
  // Joining first means the closure is already queued, so the zero checked next shows that
  // completion waits for the step.
  worker.join();
  EXPECT_EQ(out, 0) << "nothing runs before the main thread drains";
  world.step(0.01);
  EXPECT_EQ(out, 7);

  TaskSource<int> failing;
  host->StartCoroutine(AwaitTask(failing.task(), &out, &error));
  failing.setException(std::make_exception_ptr(std::runtime_error("lobby gone")));
  world.step(0.01);
  EXPECT_EQ(error, "lobby gone");
}

TEST_F(RoutineTest, TaskCompletingAfterItsRoutineDiedIsDropped) {
  TaskSource<int> source;
  int out = 0;
  std::string error;
  host->StartCoroutine(AwaitTask(source.task(), &out, &error));
  world.Destroy(host->gameObject());
  world.step(0.01);
  // The awaiting routine died with its host in the step above, so this value must neither resume
  // it nor be written to `out`.
  source.setValue(5);
  world.step(0.01);
  EXPECT_EQ(out, 0);
}

TEST_F(RoutineTest, DetachedRoutineOutlivesItsStarter) {
  bool done = false;
  // With a null owner the routine is tied to no object, so destroying the host does not end it.
  // Its 0.05 s wait is well over after ten steps of 0.01 s.
  world.routines().start(SecondsThen(0.05f, false, &done), nullptr);
  world.Destroy(host->gameObject());
  for (int i = 0; i < 10; ++i) world.step(0.01);
  EXPECT_TRUE(done);
}
