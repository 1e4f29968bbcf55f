// Kills a process in the middle of repeated saves and checks that the file
// always holds one whole generation, never a mix and never less than the last
// acknowledged save.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

constexpr int kKeys = 32;
constexpr int kTrials = 30;

// "k7", "s7": the int and string keys of one slot. Built by appending, which
// also avoids a false -Wrestrict from GCC 12 on `keyName('k', i)` at -O3.
std::string keyName(char kind, int slot) {
  std::string name(1, kind);
  name += std::to_string(slot);
  return name;
}

std::string payload(int generation) { return std::string(200, static_cast<char>('a' + generation % 26)) + std::to_string(generation); }

// Child: writes generation after generation, reporting each acknowledged save
// on `ackFd`, until killed.
[[noreturn]] void saveForever(const std::string& path, int ackFd) {
  PlayerPrefs prefs(path);
  for (std::int32_t generation = prefs.GetInt("gen") + 1;; ++generation) {
    for (int i = 0; i < kKeys; ++i) {
      prefs.SetInt(keyName('k', i), generation);
      prefs.SetString(keyName('s', i), payload(generation));
    }
    prefs.SetInt("gen", generation);
    if (!prefs.Save()) _exit(3);
    if (write(ackFd, &generation, sizeof generation) != sizeof generation) _exit(4);
  }
}

// Reads acknowledgements until the child's end closes; returns the last one.
std::int32_t lastAck(int fd, std::int32_t last) {
  std::int32_t generation = 0;
  while (read(fd, &generation, sizeof generation) == sizeof generation) last = generation;
  return last;
}

TEST(PlayerPrefsKill, EveryKillLeavesOneWholeGeneration) {
  const test::TempDir dir;
  const std::string path = dir.file("prefs.db");
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  std::int32_t acknowledged = 0;

  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      saveForever(path, fds[1]);
    }
    close(fds[1]);
    // Kill only once the child is saving: after its first acknowledgement.
    std::int32_t first = 0;
    ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "saver exited with " << WEXITSTATUS(status);
    acknowledged = lastAck(fds[0], first);
    close(fds[0]);

    test::CapturedLog log;
    const PlayerPrefs prefs(path, log.sink());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
    const int generation = prefs.GetInt("gen");
    // The save in flight when killed may or may not have landed.
    EXPECT_GE(generation, acknowledged);
    EXPECT_LE(generation, acknowledged + 1);
    for (int i = 0; i < kKeys; ++i) {
      ASSERT_EQ(prefs.GetInt(keyName('k', i), -1), generation) << "key " << i;
      ASSERT_EQ(prefs.GetString(keyName('s', i)), payload(generation)) << "key " << i;
    }
  }
}

}  // namespace
}  // namespace engine
