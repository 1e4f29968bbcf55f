#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>


namespace engine {
namespace {

// Values of the `type` column. Stable: they are stored in players' files.
enum StoredType : std::int64_t { kInt = 1, kFloat = 2, kString = 3 };

void checkIntegrity(SqliteDatabase& db) {
  SqliteStatement check = db.prepare("PRAGMA quick_check");
  if (!check.step()) throw SqliteError(SQLITE_CORRUPT, "integrity check returned nothing");
  std::string verdict = check.columnText(0);
  if (verdict == "ok") return;
  std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
  throw SqliteError(SQLITE_CORRUPT, "integrity check failed: " + verdict);
}

// An existing prefs table must have the columns this store reads and writes.
void checkLayout(SqliteDatabase& db) {
  SqliteStatement exists = db.prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
  if (exists.step()) db.prepare("SELECT key, type, value FROM prefs LIMIT 0");
}

// The value of one loaded row, or false when its type and storage disagree.
bool readValue(const SqliteStatement& row, PrefsValue& out) {
  const std::int64_t type = row.columnInt(1);
  const int storage = row.columnType(2);
  if (type == kInt && storage == SQLITE_INTEGER) {
    const std::int64_t v = row.columnInt(2);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (type == kFloat && storage == SQLITE_FLOAT) {
    out = static_cast<float>(row.columnDouble(2));
    return true;
  }
  if (type == kString && storage == SQLITE_TEXT) {
    out = row.columnText(2);
    return true;
  }
  return false;
}

void bindValue(SqliteStatement& statement, const PrefsValue& value) {
  if (const int* i = std::get_if<int>(&value)) {
    statement.bind(2, std::int64_t{kInt});
    statement.bind(3, std::int64_t{*i});
  } else if (const float* f = std::get_if<float>(&value)) {
    statement.bind(2, std::int64_t{kFloat});
    statement.bind(3, double{*f});
  } else {
    statement.bind(2, std::int64_t{kString});
    statement.bind(3, std::string_view(std::get<std::string>(value)));
  }
}

}  // namespace

PrefsDatabase::PrefsDatabase(const std::string& path, std::chrono::milliseconds busyTimeout)
    : db_(path, busyTimeout) {
  // Checks come first: nothing is written to a file that turns out to be unusable.
  try {
    checkIntegrity(db_);
    checkLayout(db_);
  } catch (const SqliteError& e) {
    // Only what the file's contents say rejects it; an error reading it
    // (permissions, I/O, a lock) leaves it for a later attempt.
    const int code = e.primaryCode();
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR) {
      throw PrefsFileRejected(e.code(), e.what());
    }
    throw;
  }
  db_.exec("PRAGMA journal_mode=WAL");
  db_.exec("PRAGMA synchronous=FULL");
  // `value` has no declared type, so each value keeps the storage class it was bound with.
  db_.exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
}

PrefsDatabase::Contents PrefsDatabase::load() {
  Contents contents;
  SqliteStatement query = db_.prepare("SELECT key, type, value FROM prefs");
  while (query.step()) {
    PrefsValue value;
    if (query.columnType(0) == SQLITE_TEXT && readValue(query, value)) {
      contents.rows.push_back({query.columnText(0), std::move(value)});
    } else {
      ++contents.skippedRows;
    }
  }
  return contents;
}

void PrefsDatabase::write(bool deleteAll, const std::vector<Change>& changes) {
  db_.inTransaction([&] {
    if (deleteAll) db_.exec("DELETE FROM prefs");
    SqliteStatement upsert = db_.prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    SqliteStatement remove = db_.prepare("DELETE FROM prefs WHERE key = ?1");
    for (const Change& change : changes) {
      SqliteStatement& statement = change.value ? upsert : remove;
      statement.bind(1, change.key);
      if (change.value) bindValue(statement, *change.value);
      statement.step();
      statement.reset();
    }
  });
}

}  // namespace engine
