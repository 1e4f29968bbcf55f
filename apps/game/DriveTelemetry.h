#pragma once
// One line about the local bike per interval of game time (0.5 s unless
// told otherwise), for the drive replay:
//
//   t=1.50 speed=6.12 gear=1 ratio=0.22 roll=-3.1 pitch=0.4 wheelie=0 airborne=0 fallen=0
//
// speed in m/s; roll in degrees, positive with the left side down; pitch in
// degrees, positive with the nose up; wheelie and airborne 0 or 1.

#include <optional>
#include <string>

namespace engine {
class World;
}

namespace Ridcore {

class DriveTelemetry {
 public:
  explicit DriveTelemetry(double interval = 0.5) : interval_(interval), next_(interval) {}

  // The header naming the columns.
  static std::string Header();
  // A line when game time has reached the next sample time (the missed ones
  // are skipped), or nothing; "no bike" while there is no local bike.
  std::optional<std::string> sample(engine::World& world);
  static std::string Line(engine::World& world);

 private:
  double interval_;
  double next_;
};

}  // namespace Ridcore
