#pragma once
// Game and real time of one World.
//
// Game time advances by the real frame delta (capped at maximumDeltaTime)
// times timeScale; timeScale 0 stops game time, fixed steps and game-time
// waits while real time and the UI go on. Inside a fixed step, deltaTime()
// reads the fixed step and time() the fixed-step clock.

#include <cstdint>

namespace engine {

class Time {
 public:
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0001f ? dt : 0.0001f; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float dt) { maximumDeltaTime_ = dt; }
  uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // -1 means the platform default.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  friend class World;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 0.3333333f;
  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  uint64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
  bool inFixedStep_ = false;
};

}  // namespace engine
