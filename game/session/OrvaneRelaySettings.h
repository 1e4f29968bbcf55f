#pragma once
// Timings and the offline address of the riding scene's session component.

#include <cstdint>
#include <string>

namespace Ridcore {

struct OrvaneRelaySettings {
  // Seconds of real time between two lobby heartbeat rounds of an online host.
  float heartbeatInterval = 13;
  // Seconds of game time: the focus watchdog's first look, and how long the
  // host may stay without focus once the watchdog noticed it.
  float focusTimeout = 10;
  // Seconds of game time between two looks of the watchdog (about a frame).
  float focusCheckInterval = 0.001f;
  // Milliseconds of real time a quitting app waits for its lobby request.
  int quitLeaveTimeoutMs = 1500;
  // Where the offline local host listens.
  std::string offlineAddress = "127.0.0.1";
  uint16_t offlinePort = 27015;
};

}  // namespace Ridcore
