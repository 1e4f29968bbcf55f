#pragma once
// One line about the local bike per interval of game time (0.5 s unless
// told otherwise), for the drive replay:
//
//   t=1.50 speed=6.12 gear=1 ratio=0.22 roll=-3.1 pitch=0.4 wheelie=0 airborne=0 fallen=0 x=-2.00 z=9.75 heading=0.3 scene=BikeTest
//
// speed in m/s along the bike's heading (negative while rolling backwards);
// roll in degrees, positive with the left side down; pitch in degrees,
// positive with the nose up; wheelie, airborne and fallen (the rider is
// down) 0 or 1; x and z the bike's place on the ground in metres; heading in
// degrees, 0 along +z and 90 along +x. The scene's name ends the first line
// after each scene change.

#include <optional>
#include <string>

namespace engine {
class World;
}

namespace Ridcore {

class DriveTelemetry {
 public:
  explicit DriveTelemetry(double interval = 0.5) : interval_(interval), next_(interval) {}

  // The header line naming and explaining the columns.
  static std::string Header();
  // A line when game time has reached the next sample time (the missed ones
  // are skipped), or nothing; "no bike" while there is no local bike.
  std::optional<std::string> sample(engine::World& world);
  // The line for the present moment.
  std::string line(engine::World& world);

 private:
  double interval_;
  double next_;
  // The scene named in the last line that named one.
  std::optional<std::string> scene_;
};

}  // namespace Ridcore
