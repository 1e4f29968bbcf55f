/*
 * Turns command-line arguments into server settings, starting from the defaults. Each argument is
 * split into name and value, checked against the known names, then parsed straight into the
 * setting it selects. The first bad argument stops the work with an error text and no options.
 * Later arguments overwrite earlier ones, and the rule linking two time-outs is checked once all
 * have been read.
 */
#include "apps/services/ServerOptions.h"

#include <charconv>
#include <cmath>

namespace services {

namespace {

// Accepts fractions, so 1.5 becomes 1500 ms. May write out even when it returns false; the caller
// then discards the options.
bool parseSeconds(const std::string& text, std::chrono::milliseconds& out) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be consumed, which refuses "10s". from_chars also reads "inf" and "nan",
  // hence the isfinite test, and the cap of 365 days keeps the conversion to milliseconds well
  // within int64_t.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds <= 0 ||
      seconds > 365.0 * 24 * 3600) {
    return false;
  }
  out = std::chrono::milliseconds(static_cast<int64_t>(std::llround(seconds * 1000)));
  // A tiny value such as 0.0001 is positive but rounds to 0 ms, so it is refused here.
  return out.count() > 0;
}

// "80x" fails because text is left over, while "-1" and "70000" parse as int and fail the range.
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
    // Splits at the first equals sign, so "--port=9000" gives "--port" and "9000", and a value may
    // itself contain one. An argument without leading dashes stays whole and is reported as
    // unknown.
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "--help" || name == "-h") {
      options.showHelp = true;
      continue;
    }
    // Tested before a value is fetched, so a misspelt last option is called unknown and not short
    // of a value. A new option needs both an entry here and a branch below.
    const bool known = name == "--address" || name == "--port" || name == "--heartbeat-timeout" ||
                       name == "--lobby-expiry" || name == "--relay-address" || name == "--relay-public-address" ||
                       name == "--relay-port" || name == "--relay-unbound-timeout" ||
                       name == "--relay-keepalive-timeout";
    if (!known) {
      error = "unknown option " + name;
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      // Consumes the next argument, so the loop does not read it as an option.
      value = args[++i];
    }
    ServerSettings& s = options.settings;
    bool valid = true;
    if (name == "--address" || name == "--relay-address" || name == "--relay-public-address") {
      // "--address=" counts as a value that is present but empty, and is refused here.
      valid = !value->empty();
      if (!valid) error = name + " needs a host name or IP address";
      std::string& target = name == "--address" ? s.address
                            : name == "--relay-address" ? s.relay.address
                                                        : s.relay.publicAddress;
      target = *value;
    } else if (name == "--port" || name == "--relay-port") {
      valid = parsePort(*value, name == "--port" ? s.port : s.relay.port);
      if (!valid) error = name + " takes a number from 0 to 65535";
    } else {
      // The last alternative catches every remaining known name, so a time-out option added above
      // without its own case would silently set the keep-alive.
      std::chrono::milliseconds& target = name == "--heartbeat-timeout"       ? s.heartbeatTimeout
                                          : name == "--lobby-expiry"          ? s.lobbyExpiry
                                          : name == "--relay-unbound-timeout" ? s.relay.unboundTimeout
                                                                              : s.relay.keepAliveTimeout;
      valid = parseSeconds(*value, target);
      if (!valid) error = name + " takes a positive number of seconds";
    }
    if (!valid) return std::nullopt;
  }
  // Checked after the loop so the order of the options does not matter. Defaults count too: a
  // heartbeat time-out of 4000 seconds alone fails against the default expiry of 3600; equal
  // values pass.
  if (options.settings.lobbyExpiry < options.settings.heartbeatTimeout) {
    error = "--lobby-expiry must not be shorter than --heartbeat-timeout";
    return std::nullopt;
  }
  return options;
}

// The ports come from the constants, but the default addresses and times are typed into the text
// and must be changed along with the settings.
std::string ServerOptions::helpText() {
  return "Usage: ridcore-services [options]\n"
         "\n"
         "Serves anonymous sign-in, lobbies and relay allocations to the game over HTTP/JSON\n"
         "(paths under /v1), and relays game sessions over UDP.\n"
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
         "  --relay-address HOST       address the UDP relay listens on (default 127.0.0.1)\n"
         "  --relay-public-address HOST\n"
         "                             relay address given to players (default: --relay-address)\n"
         "  --relay-port N             UDP relay port (default " +
         std::to_string(kDefaultRelayPort) +
         "; 0 picks a free one)\n"
         "  --relay-unbound-timeout SECS\n"
         "                             an allocation whose host never connects ends (default 60)\n"
         "  --relay-keepalive-timeout SECS\n"
         "                             a relay peer silent this long is dropped; a silent host\n"
         "                             ends its allocation (default 10)\n"
         "  -h, --help                 show this text\n"
         "\n"
         "Logs are JSON lines on stderr. SIGINT or SIGTERM stops the server after the\n"
         "requests in progress have been answered. State is kept in memory.\n";
}

}  // namespace services
