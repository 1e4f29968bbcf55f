// ridcore-services: the game-services server.

#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "apps/services/ServerOptions.h"
#include "apps/services/ServicesServer.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = services::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "ridcore-services: " << error << "\nTry --help.\n";
    return 2;
  }
  if (options->showHelp) {
    std::cout << services::ServerOptions::helpText();
    return 0;
  }

  // Block the stop signals in every thread; the main thread waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client that hangs up mid-response must not end the process.
  signal(SIGPIPE, SIG_IGN);

  services::SystemServerClock clock;
  services::ServerLog log(std::cerr);
  try {
    services::ServicesServer server(options->settings, clock, log);
    server.start();
    int received = 0;
    sigwait(&stopSignals, &received);
    log.info("stopping", {{"signal", received == SIGINT ? "SIGINT" : "SIGTERM"}});
    server.stop();
  } catch (const std::exception& failure) {
    log.error("fatal", {{"what", failure.what()}});
    return 1;
  }
  return 0;
}
