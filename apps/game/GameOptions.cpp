/*
 * Turns the command line into a GameOptions value or an error message. Arguments are read from
 * left to right in a single pass; an option that takes a value consumes the argument after it, and
 * the first problem ends the parsing. When an option is repeated, the later one wins. The
 * environment is asked for the services address after the loop, so the command line has priority
 * over it.
 */
#include "apps/game/GameOptions.h"

#include <charconv>
#include <cstdlib>

namespace Ridcore {

namespace {

// Accepts the text only when the number reaches its end: "12" passes, "12s" and "" fail. The
// output may have been written even on failure, as "12s" stores 12 before the check, so callers
// must look at the result first.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    out = static_cast<T>(std::strtod(text.c_str(), &end));
    return !text.empty() && end && *end == '\0';
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

}  // namespace

std::string GameUsage() {
  return "usage: ridcore [options]\n"
         "  --headless               run without a window\n"
         "  --fast                   headless: do not pace frames to the real clock\n"
         "  --scene NAME|INDEX       open this scene instead of the loading scene\n"
         "  --drive FILE             replay a timed input script\n"
         "  --prefs PATH             preferences file (\":memory:\" keeps them in memory; a drive run\n"
         "                           keeps fresh ones in memory unless this names a file)\n"
         "  --services-url URL       game-services address (default $RIDCORE_SERVICES_URL or loopback)\n"
         "  --exit-after SECONDS     quit after this much game time\n"
         "  --frames N               quit after N frames\n"
         "  --seed N                 random seed\n"
         "  --screenshot SECONDS FILE  write a PNG of the window at that game time\n"
         "  --exit-after-screenshot  quit once the screenshot is written\n"
         "  --audio-out FILE         headless: write the game's mixed sound to a WAV file\n"
         "  --size WxH               window size (default 1280x720)\n"
         "  --fullscreen             full screen window\n"
         "  --no-vsync               do not wait for the display's refresh\n"
         "  --help                   this text\n";
}

// An empty result tells GameApp to use the default path. A drive run gets memory-only preferences,
// so a replay neither depends on the player's saved ones nor changes them, unless --prefs names a
// file.
std::string PrefsPathFor(const GameOptions& options) {
  if (!options.prefsPath.empty()) return options.prefsPath;
  return options.driveFile.empty() ? std::string() : std::string(":memory:");
}

ParsedOptions ParseGameOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  GameOptions& o = result.options;
  // Returns a copy of the result with the message set; the options read up to that point remain in
  // it.
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop index past the value so that it is not read as an option. The next argument
    // is taken whatever it looks like: after "--scene --fast", the scene is named "--fast".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--exit-after-screenshot") {
      o.exitAfterScreenshot = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a wrong option later on the line still gives an error.
      o.showHelp = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return fail("--scene needs a scene name or index");
    } else if (a == "--drive") {
      if (!value(o.driveFile)) return fail("--drive needs a file");
    } else if (a == "--prefs") {
      if (!value(o.prefsPath)) return fail("--prefs needs a path");
    } else if (a == "--services-url") {
      if (!value(o.servicesUrl)) return fail("--services-url needs an address");
    } else if (a == "--exit-after") {
      if (!value(v) || !ParseNumber(v, o.exitAfterSeconds) || o.exitAfterSeconds < 0)
        return fail("--exit-after needs a number of seconds");
    } else if (a == "--frames") {
      // Zero is accepted and means no limit, as for --exit-after.
      if (!value(v) || !ParseNumber(v, o.exitAfterFrames) || o.exitAfterFrames < 0)
        return fail("--frames needs a frame count");
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, o.seed)) return fail("--seed needs a number");
    } else if (a == "--screenshot") {
      // The order of the tests matters, since both value calls move the index: for "3 a.png" the
      // first takes the seconds, and the second takes the file once the seconds have passed their
      // check.
      if (!value(v) || !ParseNumber(v, o.screenshotAt) || o.screenshotAt < 0 || !value(o.screenshotFile))
        return fail("--screenshot needs SECONDS and FILE");
    } else if (a == "--audio-out") {
      if (!value(o.audioOut)) return fail("--audio-out needs a file");
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WxH");
      // Splits at the first 'x', so "1280x720" gives 1280 and 720, while "1280x720x2" fails
      // because "720x2" is not a number. Sizes from 160x120 up to 16384 a side are accepted.
      const auto x = v.find('x');
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) || !ParseNumber(v.substr(x + 1), o.height) ||
          o.width < 160 || o.height < 120 || o.width > 16384 || o.height > 16384)
        return fail("--size needs WxH, e.g. 1280x720");
    } else {
      return fail("unknown option: " + a);
    }
  }
  // With the variable unset too, the address stays empty and is passed on like that to the content
  // settings.
  if (o.servicesUrl.empty()) {
    if (const char* env = std::getenv("RIDCORE_SERVICES_URL")) o.servicesUrl = env;
  }
  return result;
}

}  // namespace Ridcore
