#pragma once
// One prepared SQLite statement (RAII). Values go in through bound parameters
// only; indexes are 1-based as in SQLite. Errors throw SqliteError.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void bind(int index, std::int64_t value);
  void bind(int index, double value);
  // Bytes are copied; the text may hold any bytes, including NUL.
  void bind(int index, std::string_view text);

  // Runs one step: true when a row is available, false when done.
  bool step();
  // Clears bindings and rewinds, ready for the next use.
  void reset();

  // Storage class of a result column: SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
  int columnType(int column) const;
  std::int64_t columnInt(int column) const;
  double columnDouble(int column) const;
  std::string columnText(int column) const;

 private:
  void check(int rc) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace engine
