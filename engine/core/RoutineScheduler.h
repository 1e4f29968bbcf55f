#pragma once
// Runs the World's routines: resumes each one when what it waits for holds.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class World;
struct ObjectAnchor;

struct RoutineState {
  enum class Wait { Ready, NextFrame, GameTime, RealTime, Until, While, FixedStep, External };

  World* world = nullptr;
  std::coroutine_handle<> root;
  Routine::promise_type* rootPromise = nullptr;
  std::coroutine_handle<> leaf;
  Wait wait = Wait::Ready;
  double until = 0;
  uint64_t frame = 0;
  std::function<bool()> predicate;
  // Owner behaviour, or none for a detached routine.
  Behaviour* owner = nullptr;
  std::shared_ptr<ObjectAnchor> ownerAnchor;
  bool isInvoke = false;
  bool running = false;
  bool finished = false;
  bool cancelled = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine and runs it up to its first wait. `owner` may be null.
  RoutineId start(Routine routine, Behaviour* owner, bool isInvoke = false);
  void stop(const RoutineId& id);
  // Stops the routines of one behaviour; invokes too when `includeInvokes`.
  void stopOwnedBy(const Behaviour* owner, bool includeInvokes, bool routines = true);
  bool hasInvokes(const Behaviour* owner) const;

  // The frame's routine pass and the pass after each fixed step.
  void runFramePass();
  void runFixedPass();

  size_t count() const { return routines_.size(); }
  void stopAll();

 private:
  // Whether the routine's wait is over. A wait condition that throws (a dead
  // handle, say) stops the routine with a logged error.
  bool ready(RoutineState& state, bool fixedPass);
  bool conditionHolds(RoutineState& state);
  void reportFailure(const RoutineState& state, const std::string& what);
  void resume(const std::shared_ptr<RoutineState>& state);
  void finish(RoutineState& state);
  void destroyFrames(RoutineState& state);
  void compact();

  World& world_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
