#pragma once
// A picture of the window to take once game time reaches a moment, then
// keep running or quit.

#include <string>

namespace engine {

struct ScreenshotRequest {
  double afterSeconds = 0;  // game time
  std::string file;         // PNG path
  bool exitAfter = false;
};

class ScreenshotSchedule {
 public:
  ScreenshotSchedule() = default;
  explicit ScreenshotSchedule(ScreenshotRequest request) : request_(std::move(request)), pending_(true) {}

  // True exactly once: on the first frame whose game time reached the moment.
  bool due(double gameTime) {
    if (!pending_ || gameTime < request_.afterSeconds) return false;
    pending_ = false;
    return true;
  }
  bool pending() const { return pending_; }
  const ScreenshotRequest& request() const { return request_; }

 private:
  ScreenshotRequest request_;
  bool pending_ = false;
};

}  // namespace engine
