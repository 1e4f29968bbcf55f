/*
 * Turns an event and its fields into one line of JSON and hands it to a sink, which is either a
 * stream or a callback. Lines below the minimum level are dropped before any formatting. The text
 * is built outside the lock, and only the sink call is serialized, so lines from different threads
 * do not mix.
 */
#include "apps/services/ServerLog.h"

#include <chrono>
#include <ctime>

namespace services {

namespace {

const char* levelName(ServerLog::Level level) {
  switch (level) {
    case ServerLog::Level::Info: return "info";
    case ServerLog::Level::Warning: return "warning";
    case ServerLog::Level::Error: return "error";
  }
  return "info";
}

std::string utcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The part below a second: 1714564800007 % 1000 is 7, printed as 007.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[48];
  std::snprintf(out, sizeof out, "%.*s.%03dZ", static_cast<int>(length), text, static_cast<int>(millis));
  return out;
}

}  // namespace

// The stream is captured by reference and must outlive the log.
ServerLog::ServerLog(std::ostream& out, Level minimum)
    : sink_([&out](const std::string& line) { out << line << '\n' << std::flush; }), minimum_(minimum) {}

ServerLog::ServerLog(Sink sink, Level minimum) : sink_(std::move(sink)), minimum_(minimum) {}

void ServerLog::write(Level level, std::string_view event, nlohmann::json fields) {
  if (!enabled(level) || !sink_) return;
  nlohmann::json line = nlohmann::json::object();
  line["time"] = utcNow();
  line["level"] = levelName(level);
  line["event"] = std::string(event);
  if (fields.is_object()) {
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  }
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  sink_(text);
}

std::string ServerLog::excerpt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // The cut counts bytes and may split a UTF-8 character; write() replaces the broken remainder
  // when encoding.
  return std::string(text.substr(0, maxBytes)) + "...";
}

}  // namespace services
