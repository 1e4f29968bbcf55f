/*
 * Times two uses of the preferences store on a scratch database: one float write with one integer
 * read, and a save after 100 integers have changed. Each benchmark declares the scratch file
 * before the store, so the store is destroyed first and the directory is removed after it.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace {

// A scratch database file, removed with its directory afterwards.
class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ridcore-prefs-bench-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern then holds the real directory name.
    // On failure dir_ stays empty, path() returns an empty string and the destructor removes
    // nothing.
    dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFile() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  std::string path() const { return dir_.empty() ? std::string() : dir_ + "/prefs.db"; }

 private:
  std::string dir_;
};

// One frame's traffic: the far-clip value written, the control scheme read.
void BM_SetFloatGetIntPerFrame(benchmark::State& state) {
  ScratchFile file;
  engine::PlayerPrefs prefs(file.path());
  for (int i = 0; i < 100; ++i) prefs.SetInt("key" + std::to_string(i), i);
  prefs.SetInt("jm", 1);
  float farClip = 0.f;
  for (auto _ : state) {
    prefs.SetFloat("fardacamera", farClip);
    benchmark::DoNotOptimize(prefs.GetInt("jm", 1));
    farClip += 0.5f;
  }
}
BENCHMARK(BM_SetFloatGetIntPerFrame);

// Save after 100 keys changed (one transaction, synchronous=FULL).
void BM_Save100ChangedKeys(benchmark::State& state) {
  ScratchFile file;
  engine::PlayerPrefs prefs(file.path());
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("Oficina_" + std::to_string(i) + "_Peca_Escape_Index");
  int generation = 0;
  for (auto _ : state) {
    // A new number each round makes all 100 values differ from those last saved.
    ++generation;
    for (const std::string& key : keys) prefs.SetInt(key, generation);
    if (!prefs.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_Save100ChangedKeys)->Unit(benchmark::kMillisecond);

}  // namespace
