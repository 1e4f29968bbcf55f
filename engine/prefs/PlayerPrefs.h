#pragma once
// Key-value preferences of one player: ints, floats and strings under UTF-8 keys.
//
// Reads and writes touch memory only, so a key can be written every frame.
// Values are typed: reading a key stored as another type returns the default,
// and writing a key with another type replaces it. Save() writes every change
// since the last successful save (sets, deletes, DeleteAll) to the SQLite file
// in one transaction, so a crash or kill at any moment leaves the file with
// either the previous or the new set of values, never a mix.
//
// Bad files and failing writes never lose values silently:
// - a file that opens but is not a usable database (garbage, failed
//   integrity check, unknown layout) is renamed to "<file>.corrupt-<UTC time>"
//   together with its -wal/-shm companions, an error is logged, and the store
//   starts empty;
// - a file that cannot be opened at all (no permission, a directory at the
//   path, a missing directory that cannot be made) is left untouched: the
//   store runs from memory, logs an error, and tries again at each Save;
// - a Save that fails (disk full, read-only, locked) logs an error, returns
//   false and keeps every change pending for the next Save.
//
// Destruction does not save: the owner calls Save (e.g. on pause and quit).
// Not thread-safe: one owner (the World) uses it from one thread.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/prefs/PrefsLog.h"
#include "engine/prefs/PrefsValue.h"

namespace engine {

class PrefsDatabase;

class PlayerPrefs {
 public:
  // Opens the store backed by the file at `path`, creating the file and its
  // directory when missing. An empty path or ":memory:" keeps the store in
  // memory only; Save then succeeds without writing anything.
  static PlayerPrefs open(const std::string& path, PrefsLogSink log = {});
  explicit PlayerPrefs(const std::string& path = {}, PrefsLogSink log = {});
  ~PlayerPrefs();
  PlayerPrefs(PlayerPrefs&&) noexcept;
  PlayerPrefs& operator=(PlayerPrefs&&) noexcept;
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // $XDG_DATA_HOME/ridcore/prefs.db, or ~/.local/share/ridcore/prefs.db when
  // XDG_DATA_HOME is unset, empty or relative.
  static std::string defaultPath();
  // The same rule on given values; `home` is the home directory to fall back on.
  static std::string defaultPath(const char* xdgDataHome, const char* home);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes pending changes; true when the file now holds the values in memory.
  bool Save();

  const std::string& path() const { return path_; }

 private:
  // A key's value, or none for a deletion not yet saved.
  struct Entry {
    std::optional<PrefsValue> value;
    bool dirty = false;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  template <typename T>
  T get(std::string_view key, T defaultValue) const;
  void set(std::string_view key, PrefsValue value);
  // Opens the file; loads its rows into memory when `load`. False on failure (logged).
  bool connect(bool load);
  void log(PrefsLogLevel level, const std::string& message) const;

  std::string path_;
  PrefsLogSink log_;
  std::unique_ptr<PrefsDatabase> db_;
  EntryMap entries_;
  bool deleteAllPending_ = false;
};

}  // namespace engine
