#pragma once
// The World's log: info, warning and error lines fanned out to sinks.
// Components log freely (even every frame), so a line costs one formatted
// string and one virtual call per sink.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
  double realTime;  // seconds since the World started
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogEntry& entry) = 0;
};

// Writes "[  12.345] W text" lines to stderr, at or above a minimum level.
class ConsoleLogSink : public LogSink {
 public:
  explicit ConsoleLogSink(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
  void write(const LogEntry& entry) override;

 private:
  LogLevel minimum_;
};

// Keeps every entry in memory; tests assert on it.
class CaptureLogSink : public LogSink {
 public:
  void write(const LogEntry& entry) override { entries_.push_back(entry); }
  const std::vector<LogEntry>& entries() const { return entries_; }
  // True when some entry of this level contains `fragment`.
  bool contains(std::string_view fragment, LogLevel level) const;
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  void clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

class Log {
 public:
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  void addSink(std::shared_ptr<LogSink> sink);
  void removeSink(const std::shared_ptr<LogSink>& sink);
  // The clock that stamps entries (the World's real time).
  void setClock(const double* realTime) { clock_ = realTime; }

 private:
  std::vector<std::shared_ptr<LogSink>> sinks_;
  const double* clock_ = nullptr;
};

}  // namespace engine
