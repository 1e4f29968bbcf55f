#pragma once
// The preferences table in an SQLite file: one row per key with its type and
// value. Opening switches the file to WAL with synchronous=FULL and checks it;
// every write is one transaction. Errors throw SqliteError.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PrefsValue.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteError.h"

namespace engine {

// A file that was read and is not a usable preferences database.
class PrefsFileRejected : public SqliteError {
 public:
  using SqliteError::SqliteError;
};

class PrefsDatabase {
 public:
  struct Row {
    std::string key;
    PrefsValue value;
  };
  struct Contents {
    std::vector<Row> rows;
    int skippedRows = 0;  // rows whose type or value this store cannot read
  };
  // One key to write; a null value deletes the key.
  struct Change {
    std::string_view key;
    const PrefsValue* value;
  };

  // Opens or creates the file. A file that opens but is not a database,
  // fails the integrity check or has another layout throws PrefsFileRejected;
  // other failures (the file cannot be opened at all, it is locked) throw
  // SqliteError.
  PrefsDatabase(const std::string& path, std::chrono::milliseconds busyTimeout);

  Contents load();
  // Deletes every row first when `deleteAll`, then applies `changes`, all in
  // one transaction: on failure the file keeps its previous contents.
  void write(bool deleteAll, const std::vector<Change>& changes);

 private:
  SqliteDatabase db_;
};

}  // namespace engine
