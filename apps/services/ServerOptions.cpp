#include "apps/services/ServerOptions.h"

#include <charconv>
#include <cmath>

namespace services {

namespace {

bool parseSeconds(const std::string& text, std::chrono::milliseconds& out) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds <= 0 ||
      seconds > 365.0 * 24 * 3600) {
    return false;
  }
  out = std::chrono::milliseconds(static_cast<int64_t>(std::llround(seconds * 1000)));
  return out.count() > 0;
}

bool parsePort(const std::string& text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 0 && out <= 65535;
}

}  // namespace

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
  ServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "--help" || name == "-h") {
      options.showHelp = true;
      continue;
    }
    const bool known = name == "--address" || name == "--port" || name == "--heartbeat-timeout" ||
                       name == "--lobby-expiry";
    if (!known) {
      error = "unknown option " + name;
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    if (name == "--address") {
      if (value->empty()) {
        error = "--address needs a host name or IP address";
        return std::nullopt;
      }
      options.settings.address = *value;
    } else if (name == "--port") {
      if (!parsePort(*value, options.settings.port)) {
        error = "--port takes a number from 0 to 65535";
        return std::nullopt;
      }
    } else if (name == "--heartbeat-timeout") {
      if (!parseSeconds(*value, options.settings.heartbeatTimeout)) {
        error = "--heartbeat-timeout takes a positive number of seconds";
        return std::nullopt;
      }
    } else if (!parseSeconds(*value, options.settings.lobbyExpiry)) {
      error = "--lobby-expiry takes a positive number of seconds";
      return std::nullopt;
    }
  }
  if (options.settings.lobbyExpiry < options.settings.heartbeatTimeout) {
    error = "--lobby-expiry must not be shorter than --heartbeat-timeout";
    return std::nullopt;
  }
  return options;
}

std::string ServerOptions::helpText() {
  return "Usage: ridcore-services [options]\n"
         "\n"
         "Serves anonymous sign-in and lobbies to the game over HTTP/JSON (paths under /v1).\n"
         "\n"
         "Options:\n"
         "  --address HOST             address to listen on (default 127.0.0.1; 0.0.0.0 for all)\n"
         "  --port N                   port to listen on (default " +
         std::to_string(kDefaultServicesPort) +
         "; 0 picks a free one)\n"
         "  --heartbeat-timeout SECS   a lobby without a host heartbeat for this long is hidden\n"
         "                             from queries and joins (default 30)\n"
         "  --lobby-expiry SECS        a lobby without a heartbeat for this long is deleted\n"
         "                             (default 3600; not shorter than the heartbeat timeout)\n"
         "  -h, --help                 show this text\n"
         "\n"
         "Logs are JSON lines on stderr. SIGINT or SIGTERM stops the server after the\n"
         "requests in progress have been answered. State is kept in memory.\n";
}

}  // namespace services
