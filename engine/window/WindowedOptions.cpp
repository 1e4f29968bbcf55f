/*
 * Turns the argument list into window settings, an optional screenshot request and the arguments
 * left over. One pass reads from left to right, so the last of two opposing flags wins. Bad input
 * does not throw: the first message is kept in `error`, and parsing goes on unless --screenshot
 * lacks its two values.
 */
#include "engine/window/WindowedOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Accepts only text that is a number from start to end: "12px" stops at "p", so ptr differs from
// end and the parse fails. `out` is written on success alone, so a bad size leaves the earlier
// value in place.
bool parseInt(const std::string& text, int lo, int hi, int& out) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < lo || value > hi) return false;
  out = value;
  return true;
}

bool parseSeconds(const std::string& text, double& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also reads "inf" and "nan", which the isfinite test turns away.
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0) return false;
  out = value;
  return true;
}

}  // namespace

WindowedOptionsParse parseWindowedOptions(const std::vector<std::string>& args) {
  WindowedOptionsParse result;
  WindowedOptions& o = result.options;
  bool exitAfter = false;
  const auto fail = [&](const std::string& message) {
    if (result.error.empty()) result.error = message;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasNext = i + 1 < args.size();
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--screenshot") {
      if (i + 2 >= args.size()) {
        fail("--screenshot needs SECONDS and FILE");
        break;
      }
      ScreenshotRequest request;
      if (!parseSeconds(args[i + 1], request.afterSeconds)) fail("--screenshot: bad SECONDS '" + args[i + 1] + "'");
      request.file = args[i + 2];
      if (request.file.empty()) fail("--screenshot: empty FILE");
      o.screenshot = request;
      i += 2;
    } else if (a == "--exit-after") {
      exitAfter = true;
    } else if (a == "--width" || a == "--height") {
      int& target = a == "--width" ? o.window.width : o.window.height;
      if (!hasNext || !parseInt(args[i + 1], 1, 16384, target)) {
        fail(a + " needs a size from 1 to 16384");
      }
      // A bad value is skipped along with its option, so "--width abc" does not leave "abc" in
      // `rest`.
      i += hasNext ? 1 : 0;
    } else if (a == "--fullscreen") {
      o.window.fullScreen = true;
    } else if (a == "--windowed") {
      o.window.fullScreen = false;
    } else if (a == "--vsync") {
      o.window.vsync = true;
    } else if (a == "--no-vsync") {
      o.window.vsync = false;
    } else {
      result.rest.push_back(a);
    }
  }
  // Resolved after the loop so that --exit-after may stand before or after --screenshot.
  if (exitAfter) {
    if (o.screenshot) {
      o.screenshot->exitAfter = true;
    } else {
      fail("--exit-after needs --screenshot");
    }
  }
  return result;
}

// A variable that is set but empty counts as no display.
bool displayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace engine
