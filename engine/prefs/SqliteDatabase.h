#pragma once
// One open SQLite connection (RAII). Errors throw SqliteError.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/prefs/SqliteStatement.h"

struct sqlite3;

namespace engine {

class SqliteDatabase {
 public:
  // Opens (creating when missing) the database file at `path` for reading and
  // writing. A writer lock held elsewhere is waited for up to `busyTimeout`.
  SqliteDatabase(const std::string& path, std::chrono::milliseconds busyTimeout);
  ~SqliteDatabase();
  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs SQL without parameters (schema, pragmas); result rows are dropped.
  void exec(std::string_view sql);
  SqliteStatement prepare(std::string_view sql);

  // Runs `body` inside BEGIN IMMEDIATE ... COMMIT. When `body` or the commit
  // throws, the transaction is rolled back and the exception passed on.
  void inTransaction(const std::function<void()>& body);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace engine
