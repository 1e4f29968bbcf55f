/*
 * Turns the command line into options and runs the game; bad options exit with 2 and usage on
 * stderr, help exits with 0.
 */
#include <cstdio>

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
  Ridcore::GameApp app(std::move(parsed.options));
  return app.run();
}
