#pragma once
// Failure of an SQLite call: the result code and SQLite's message.

#include <stdexcept>
#include <string>

namespace engine {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

  // Extended result code; `code() & 0xff` is the primary code (SQLITE_BUSY, ...).
  int code() const { return code_; }
  int primaryCode() const { return code_ & 0xff; }

 private:
  int code_;
};

}  // namespace engine
