// A dead handle read where no component callback guards it (a routine's wait
// condition, work posted to the main thread, a task continuation): the World
// logs it and the frame goes on, and the work queued beside it still runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Task.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Target : public Behaviour {
 public:
  using Behaviour::Behaviour;
  // Starts true, so a wait-until condition that managed to read it would be satisfied and the
  // resumed flag would be set.
  bool ready = true;
};

// Counts the frames in which its Update ran.
class Ticker : public Behaviour {
 public:
  using Behaviour::Behaviour;
  int updates = 0;
  void Update() override { ++updates; }
};

// The condition is taken by value so that the coroutine frame owns it across suspensions. The flag
// is written only after the wait ends normally, so it stays false when the condition throws.
Routine WaitOn(std::function<bool()> condition, bool until, bool* resumed) {
  if (until) {
    co_await WaitUntil{std::move(condition)};
  } else {
    co_await WaitWhile{std::move(condition)};
  }
  *resumed = true;
}

// Never returns by itself and writes through the pointer after each wait, so the routine must be
// stopped before the counter goes away.
Routine CountFrames(int* frames) {
  while (true) {
    co_await NextFrame{};
    ++*frames;
  }
}

struct DeadHandleEscapeTest : ::testing::Test {
  World world;
  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  Ticker* ticker = nullptr;
  Handle<Target> dead;

  void SetUp() override {
    world.log().addSink(capture);
    ticker = &world.CreateGameObject("Ticker").AddComponent<Ticker>();
    GameObject& doomed = world.CreateGameObject("Doomed");
    dead = &doomed.AddComponent<Target>();
    world.Destroy(doomed);
    // Destroy is deferred, so the handle dies only once a step has run. If it were still alive,
    // the fatal assertion below would keep the test body from running.
    world.step(0.01);
    ASSERT_FALSE(dead.alive());
  }
};

}  // namespace

TEST_F(DeadHandleEscapeTest, WaitConditionStopsOnlyItsRoutine) {
  for (const bool until : {true, false}) {
    SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
    capture->clear();
    bool resumed = false;
    int otherFrames = 0;
    world.routines().start(WaitOn([this] { return dead->ready; }, until, &resumed), ticker);
    world.routines().start(CountFrames(&otherFrames), ticker);
    const int updatesBefore = ticker->updates;

    world.step(0.01);
    world.step(0.01);
    EXPECT_TRUE(capture->contains("Ticker routine: wait condition failed, routine stopped: reference to a destroyed",
                                  LogLevel::Error));
    EXPECT_FALSE(resumed);
    EXPECT_EQ(otherFrames, 2) << "the routine beside it went on";
    EXPECT_EQ(ticker->updates, updatesBefore + 2);
    EXPECT_EQ(capture->count("wait condition failed"), 1u) << "logged once, not every frame";
    // Ends the endless counting routine before otherFrames goes out of scope; otherwise the next
    // round's steps would write to a dead local.
    world.routines().stopAll();
  }
}

TEST_F(DeadHandleEscapeTest, PostedWorkThatThrowsDoesNotDropTheWorkAfterIt) {
  int ran = 0;
  // Posted ahead of the counting work, so an exception that escaped the queue would leave ran at
  // 0.
  world.mainThreadQueue()->post([this] { dead->ready = false; });
  world.mainThreadQueue()->post([&ran] { ++ran; });
  const int updatesBefore = ticker->updates;
  world.step(0.01);
  EXPECT_TRUE(capture->contains("main-thread work failed: reference to a destroyed", LogLevel::Error));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(ticker->updates, updatesBefore + 1);
}

TEST_F(DeadHandleEscapeTest, ContinuationThatThrowsDoesNotStopTheOtherWaiters) {
  // The posted lambda completes a copy, yet this original reports done at the end, so copies must
  // share one state.
  TaskSource<int> source;
  int seen = 0;
  // Registered before the waiter that stores the result, so its exception could cut that one off.
  source.task().then([this](const Task<int>&) { dead->ready = false; });
  source.task().then([&seen](const Task<int>& done) { seen = done.result(); });
  // Completed the way services complete their calls: posted from a worker.
  world.mainThreadQueue()->post([source]() mutable { source.setValue(41); });
  world.step(0.01);
  EXPECT_EQ(seen, 41);
  EXPECT_TRUE(capture->contains("reference to a destroyed", LogLevel::Error));
  EXPECT_TRUE(source.task().isDone());
}
