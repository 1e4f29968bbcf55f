/*
 * Opens one SQLite connection, owns it until destruction or a move, and runs SQL through
 * statements made on it. Work that must succeed or fail as a whole goes through inTransaction,
 * which ends in COMMIT or rethrows. Statements keep the raw connection pointer, so they must not
 * be used after this object closes it.
 */
#include "engine/prefs/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

#include "engine/prefs/SqliteError.h"

namespace engine {

SqliteDatabase::SqliteDatabase(const std::string& path, std::chrono::milliseconds busyTimeout) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The message is copied before the close frees it. A null handle means SQLite had no memory
    // for one, leaving only the generic text for rc.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SqliteError(rc, message);
  }
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  if (this != &other) {
    sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

void SqliteDatabase::exec(std::string_view sql) {
  SqliteStatement statement = prepare(sql);
  while (statement.step()) {
  }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) { return SqliteStatement(db_, sql); }

void SqliteDatabase::inTransaction(const std::function<void()>& body) {
  // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not halfway
  // through body. It stands outside the try because a failed BEGIN leaves nothing to roll back.
  exec("BEGIN IMMEDIATE");
  try {
    body();
    exec("COMMIT");
  } catch (...) {
    // A failed COMMIT may already have ended the transaction; only roll back an open one.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace engine
