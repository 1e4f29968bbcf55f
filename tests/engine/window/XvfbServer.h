#pragma once
// A private X server for one test binary: Xvfb on a display it picks itself
// (so parallel tests never collide), exported through DISPLAY, stopped when
// the object dies. available() is false when Xvfb is not installed or does
// not start.

#include <string>
#include <sys/types.h>

namespace engine::testing {

class XvfbServer {
 public:
  explicit XvfbServer(const std::string& screen = "1280x720x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool available() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }
  const std::string& failure() const { return failure_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string failure_;
};

}  // namespace engine::testing
