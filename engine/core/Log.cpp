/*
 * Stamps a line with its level and time and hands the same entry to the sinks in the order they
 * were added. Each sink then decides for itself: one filters by level and prints, the other stores
 * entries for searching.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

void ConsoleLogSink::write(const LogEntry& entry) {
  // Relies on LogLevel being declared in rising severity: a Warning minimum drops Info only.
  if (entry.level < minimum_) return;
  std::fprintf(stderr, "[%9.3f] %s %s\n", entry.realTime, LogLevelName(entry.level), entry.text.c_str());
}

bool CaptureLogSink::contains(std::string_view fragment, LogLevel level) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(fragment) != std::string::npos;
  });
}

bool CaptureLogSink::contains(std::string_view fragment) const {
  return count(fragment) > 0;
}

// Counts matching entries, not occurrences: a text holding the fragment twice adds one.
size_t CaptureLogSink::count(std::string_view fragment) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(fragment) != std::string::npos;
  }));
}

void Log::write(LogLevel level, std::string_view text) {
  if (sinks_.empty()) return;
  // Without a clock, entries are stamped 0.0.
  LogEntry entry{level, std::string(text), clock_ ? *clock_ : 0.0};
  for (auto& sink : sinks_) sink->write(entry);
}

void Log::addSink(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }

// Removes every registration of the sink, so one added twice goes completely.
void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

}  // namespace engine
