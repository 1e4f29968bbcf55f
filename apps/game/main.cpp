#include <cstdio>
#include <exception>

#include "apps/game/GameApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Ridcore::ParsedOptions parsed = Ridcore::ParseGameOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "ridcore: %s\n%s", parsed.error.c_str(), Ridcore::GameUsage().c_str());
    return 2;
  }
  if (parsed.options.showHelp) {
    std::fputs(Ridcore::GameUsage().c_str(), stdout);
    return 0;
  }
  // The World logs and survives what escapes a component; anything that still
  // escapes the loop ends the game with a message instead of an abort.
  try {
    Ridcore::GameApp app(std::move(parsed.options));
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ridcore: stopped by an unexpected error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "ridcore: stopped by an unexpected error\n");
  }
  return 1;
}
