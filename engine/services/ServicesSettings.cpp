/*
 * Picks the services address from arguments, environment or default, and splits such an address
 * into scheme, host and port. Choosing does not validate: a malformed URL is returned as it stands
 * and refused only when parsed.
 */
#include "engine/services/ServicesSettings.h"

#include <algorithm>
#include <charconv>

namespace engine {

std::string ResolveServicesUrl(const std::vector<std::string>& args, const char* environmentValue) {
  const std::string option = kServicesUrlOption;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The option as last argument has no value and is passed over, so the environment or default
    // applies.
    if (args[i] == option && i + 1 < args.size()) return args[i + 1];
    if (args[i].starts_with(option + "=")) return args[i].substr(option.size() + 1);
  }
  if (environmentValue && *environmentValue) return environmentValue;
  return kDefaultServicesUrl;
}

std::optional<ServicesEndpoint> ParseServicesUrl(const std::string& url) {
  ServicesEndpoint endpoint;
  std::string_view rest = url;
  if (rest.starts_with("http://")) {
    endpoint.scheme = "http";
    // The scheme's usual port, kept unless an explicit one follows.
    endpoint.port = 80;
    rest.remove_prefix(7);
  } else if (rest.starts_with("https://")) {
    endpoint.scheme = "https";
    endpoint.port = 443;
    rest.remove_prefix(8);
  } else {
    return std::nullopt;
  }
  if (rest.ends_with("/")) rest.remove_suffix(1);

  std::string_view host = rest;
  if (const auto colon = rest.rfind(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    const std::string_view port = rest.substr(colon + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first non-digit, so the end check is what refuses "80a" or
    // "80/path"; 0 and 65536 fail the range.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
      return std::nullopt;
    }
    endpoint.port = value;
  }
  // Leftover slashes, user names and bracketed IPv6 addresses all fail on their characters.
  const bool hostOk = !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
  if (!hostOk) return std::nullopt;
  endpoint.host = std::string(host);
  return endpoint;
}

}  // namespace engine
