#pragma once
// Where the game services are and how long a call may take.
//
// The address comes from the command-line option --services-url=URL (or
// "--services-url URL"), else the environment variable RIDCORE_SERVICES_URL,
// else the local default. It is "http://host[:port]" or "https://host[:port]".

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace engine {

inline constexpr const char* kDefaultServicesUrl = "http://127.0.0.1:8470";
inline constexpr const char* kServicesUrlEnvironmentVariable = "RIDCORE_SERVICES_URL";
inline constexpr const char* kServicesUrlOption = "--services-url";

struct ServicesSettings {
  std::string url = kDefaultServicesUrl;
  // Time to open a connection, and to send or receive once connected.
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds requestTimeout{10000};
};

// The URL given by the arguments (after the program name), else by
// `environmentValue` when it is set and not empty, else the default.
std::string ResolveServicesUrl(const std::vector<std::string>& args, const char* environmentValue);

// The parts of a services URL.
struct ServicesEndpoint {
  std::string scheme;  // "http" or "https"
  std::string host;
  int port = 0;
};

// None unless `url` is scheme://host[:port] with an optional trailing "/".
std::optional<ServicesEndpoint> ParseServicesUrl(const std::string& url);

}  // namespace engine
