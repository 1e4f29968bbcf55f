#pragma once
// A key-driven axis value that follows its keys over time (see AxisSettings).

#include "engine/input/InputSettings.h"

namespace engine {

class SmoothedAxis {
 public:
  explicit SmoothedAxis(AxisSettings settings) : settings_(std::move(settings)) {}

  const AxisSettings& settings() const { return settings_; }
  // Advances by `dt` seconds toward `target` (-1, 0 or 1, from the keys).
  void update(float target, float dt);
  float value() const { return value_; }
  float raw() const { return raw_; }

 private:
  AxisSettings settings_;
  float value_ = 0;
  float raw_ = 0;
};

}  // namespace engine
