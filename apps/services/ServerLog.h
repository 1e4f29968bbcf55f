#pragma once
// Structured log: one JSON object per line,
//   {"time":"2024-05-01T12:00:00.123Z","level":"info","event":"request",...}
// Every value goes through the JSON encoder, so text from clients can never
// break a line or forge fields; ill-formed UTF-8 is replaced. Thread-safe.

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace services {

class ServerLog {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(const std::string& line)>;

  // Writes lines to `out` (usually stderr).
  explicit ServerLog(std::ostream& out, Level minimum = Level::Info);
  // Hands lines to `sink` (tests); an empty sink drops them.
  explicit ServerLog(Sink sink, Level minimum = Level::Info);

  void write(Level level, std::string_view event, nlohmann::json fields = nlohmann::json::object());
  void info(std::string_view event, nlohmann::json fields = nlohmann::json::object()) {
    write(Level::Info, event, std::move(fields));
  }
  void warning(std::string_view event, nlohmann::json fields = nlohmann::json::object()) {
    write(Level::Warning, event, std::move(fields));
  }
  void error(std::string_view event, nlohmann::json fields = nlohmann::json::object()) {
    write(Level::Error, event, std::move(fields));
  }
  bool enabled(Level level) const { return level >= minimum_; }

  // Client text cut to a length fit for a log line.
  static std::string excerpt(std::string_view text, std::size_t maxBytes = 120);

 private:
  Sink sink_;
  Level minimum_;
  std::mutex mutex_;
};

}  // namespace services
