#pragma once
// Command-line options of ridcore-services.

#include <optional>
#include <string>
#include <vector>

#include "apps/services/ServerSettings.h"

namespace services {

struct ServerOptions {
  ServerSettings settings;
  bool showHelp = false;

  // Parses the arguments after the program name. On a bad argument returns
  // none and sets `error` to a one-line explanation.
  static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
  static std::string helpText();
};

}  // namespace services
