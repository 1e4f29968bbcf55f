/*
 * Keeps preferences in an in-memory map and writes its changes to an SQLite file on request.
 * Construction connects and loads the rows; getters and setters then work on the map alone, with
 * setters marking entries dirty. Save collects the dirty entries, hands them to the database as
 * one write and clears the marks once it succeeds. Deletions stay in the map as entries without a
 * value until then. When the file cannot be opened, db_ stays null and Save connects again.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/SqliteError.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A save waits this long for a writer lock held by another process.
constexpr std::chrono::milliseconds kBusyTimeout{250};

bool isMemoryOnly(const std::string& path) { return path.empty() || path == ":memory:"; }

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Renames the database and its -wal/-shm files to a free "<path>.corrupt-<stamp>[-n]"
// name, so nothing is overwritten. Returns the new name of the database.
std::string moveAside(const std::string& path, std::error_code& ec) {
  std::string target = path + ".corrupt-" + utcStamp();
  // A leftover -wal also marks a name as taken. The first retry ends in -2, the next in -3.
  for (int n = 2; fs::exists(target) || fs::exists(target + "-wal"); ++n) {
    target = path + ".corrupt-" + utcStamp() + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) return target;
  // The companions follow once the database itself has moved. SQLite pairs them by name, so a -wal
  // left behind would sit beside the new database created at the old path.
  for (const char* companion : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + companion, ignored)) fs::rename(path + companion, target + companion, ignored);
  }
  return target;
}

// Falls back to the user's password entry when home is null or empty; returns an empty string if
// that fails too.
std::string homeDirectory(const char* home) {
  if (home && *home) return home;
  passwd entry{};
  passwd* found = nullptr;
  // Backs the strings of the entry: pw_dir points into it, so the path is copied into the returned
  // string before the buffer goes away.
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

PlayerPrefs PlayerPrefs::open(const std::string& path, PrefsLogSink log) { return PlayerPrefs(path, std::move(log)); }

// A failed connect is logged, not thrown, so the object is usable from memory either way.
PlayerPrefs::PlayerPrefs(const std::string& path, PrefsLogSink log) : path_(path), log_(std::move(log)) {
  if (!isMemoryOnly(path_)) connect(true);
}

// The destructor and moves are defined here because the header only forward-declares
// PrefsDatabase, and unique_ptr needs the complete type to delete it.
PlayerPrefs::~PlayerPrefs() = default;
PlayerPrefs::PlayerPrefs(PlayerPrefs&&) noexcept = default;
PlayerPrefs& PlayerPrefs::operator=(PlayerPrefs&&) noexcept = default;

std::string PlayerPrefs::defaultPath() { return defaultPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string PlayerPrefs::defaultPath(const char* xdgDataHome, const char* home) {
  fs::path base;
  if (xdgDataHome && *xdgDataHome == '/') {
    base = xdgDataHome;
  } else {
    const std::string homeDir = homeDirectory(home);
    // With no home directory the path is empty, which the constructor takes as memory-only.
    if (homeDir.empty()) return {};
    base = fs::path(homeDir) / ".local" / "share";
  }
  return (base / "ridcore" / "prefs.db").string();
}

template <typename T>
T PlayerPrefs::get(std::string_view key, T defaultValue) const {
  const auto it = entries_.find(key);
  // A pending deletion reads like a missing key.
  if (it == entries_.end() || !it->second.value) return defaultValue;
  // get_if matches the exact type without converting: an int 3 read as a float yields the caller's
  // default, not 3.0.
  const T* value = std::get_if<T>(&*it->second.value);
  return value ? *value : defaultValue;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const { return get(key, defaultValue); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const { return get(key, defaultValue); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  // The default becomes a std::string so that T is deduced as the type the variant holds.
  return get(key, std::string(defaultValue));
}

// Overwrites whatever the key held, including a pending deletion, which revives the key. The entry
// turns dirty even if the value is unchanged.
void PlayerPrefs::set(std::string_view key, PrefsValue value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  it->second.value = std::move(value);
  it->second.dirty = true;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { set(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { set(key, value); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) const {
  const auto it = entries_.find(key);
  return it != entries_.end() && it->second.value.has_value();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  // The entry stays as a pending deletion until a save removes the row.
  const auto it = entries_.find(key);
  // An absent or already deleted key is left alone, so no needless change is queued.
  if (it == entries_.end() || !it->second.value) return;
  it->second.value.reset();
  it->second.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  // Dropping the entries also discards unsaved sets. Keys set afterwards survive, since the write
  // empties the table before applying changes: a set, DeleteAll, then b set leaves just b in the
  // file.
  entries_.clear();
  deleteAllPending_ = true;
}

bool PlayerPrefs::Save() {
  if (!isMemoryOnly(path_)) {
    // Reconnects without loading, because loaded rows would overwrite values set in memory since
    // the failure.
    if (!db_ && !connect(false)) return false;
    std::vector<PrefsDatabase::Change> changes;
    for (const auto& [key, entry] : entries_) {
      // Each change holds a view of the key and a pointer to the value inside entries_, so the map
      // must not be modified until the write returns. A null pointer asks for the row to be
      // deleted.
      if (entry.dirty) changes.push_back({key, entry.value ? &*entry.value : nullptr});
    }
    if (changes.empty() && !deleteAllPending_) return true;
    try {
      db_->write(deleteAllPending_, changes);
    } catch (const SqliteError& e) {
      log(PrefsLogLevel::Error, "saving preferences to " + path_ + " failed (" + e.what() +
                                    "); the changes are kept and the next save retries");
      // Returning before the flags below are cleared is what keeps the changes pending.
      return false;
    }
  }
  // Reached after a successful write, and directly for a memory-only store, where this just tidies
  // the map.
  deleteAllPending_ = false;
  // Deleted entries have served their purpose once the rows are gone; the remaining ones now match
  // the file.
  std::erase_if(entries_, [](const auto& item) { return !item.second.value; });
  for (auto& item : entries_) item.second.dirty = false;
  return true;
}

bool PlayerPrefs::connect(bool load) {
  std::error_code ec;
  const fs::path dir = fs::path(path_).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  if (ec) {
    log(PrefsLogLevel::Error, "cannot create the preferences directory " + dir.string() + " (" + ec.message() +
                                  "); keeping preferences in memory");
    return false;
  }
  // Opens into a local and sets db_ last, so an exception on the way leaves db_ null and the next
  // Save tries again. Rows enter the map after load has returned in full, marked clean because the
  // file already has them.
  const auto attach = [&] {
    auto db = std::make_unique<PrefsDatabase>(path_, kBusyTimeout);
    if (load) {
      PrefsDatabase::Contents contents = db->load();
      for (auto& row : contents.rows) entries_[std::move(row.key)] = Entry{std::move(row.value), false};
      if (contents.skippedRows > 0) {
        log(PrefsLogLevel::Warning, "ignored " + std::to_string(contents.skippedRows) +
                                        " unreadable rows in preferences file " + path_);
      }
    }
    db_ = std::move(db);
  };
  try {
    attach();
    // PrefsFileRejected derives from SqliteError, so its handler must come first; otherwise a
    // damaged file would be treated as one that could not be opened and never be moved aside.
    return true;
  } catch (const PrefsFileRejected& e) {
    const std::string moved = moveAside(path_, ec);
    if (ec) {
      log(PrefsLogLevel::Error, "preferences file " + path_ + " is unreadable (" + e.what() + ") and cannot be moved to " +
                                    moved + " (" + ec.message() + "); keeping preferences in memory");
      return false;
    }
    log(PrefsLogLevel::Error, "preferences file " + path_ + " is unreadable (" + e.what() + "); moved to " + moved +
                                  ", starting with defaults");
  } catch (const SqliteError& e) {
    // Not opened, so not judged: the file stays as it is.
    log(PrefsLogLevel::Error, "cannot open preferences file " + path_ + " (" + e.what() +
                                  "); left untouched, keeping preferences in memory, the next save retries");
    return false;
  }
  // Reached after the rejected file was moved away, so this attempt creates a new one. A second
  // rejection is caught here as a plain SqliteError and does not trigger another move.
  try {
    attach();
    return true;
  } catch (const SqliteError& e) {
    log(PrefsLogLevel::Error, "cannot create preferences file " + path_ + " (" + e.what() +
                                  "); keeping preferences in memory, the next save retries");
    return false;
  }
}

void PlayerPrefs::log(PrefsLogLevel level, const std::string& message) const {
  // Without a sink, messages are dropped.
  if (log_) log_(level, message);
}

}  // namespace engine
