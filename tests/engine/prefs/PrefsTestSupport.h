/*
 * Gives tests a self-deleting directory, a log recorder to pass to a store, and whole-file byte
 * access for comparing or damaging databases.
 */
#pragma once
// Shared by the preferences tests: a scratch directory and a captured log.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PrefsLog.h"

namespace engine::test {

// A fresh directory under the system temp dir, removed with its contents.
class TempDir {
 public:
  TempDir() {
    // mkdtemp fills in the X characters in place, so the path is taken only after it has
    // succeeded.
    std::string pattern = (std::filesystem::temp_directory_path() / "ridcore-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct CapturedLog {
  std::vector<std::pair<PrefsLogLevel, std::string>> lines;

  PrefsLogSink sink() {
    // Captures `this`, so the CapturedLog must stay in place and outlive everything that holds the
    // sink.
    return [this](PrefsLogLevel level, std::string text) { lines.emplace_back(level, std::move(text)); };
  }
  int count(PrefsLogLevel level) const {
    int n = 0;
    for (const auto& line : lines) n += line.first == level;
    return n;
  }
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string, not an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace engine::test
