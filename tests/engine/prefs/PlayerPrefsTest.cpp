/*
 * Checks that the preference store keeps its values across reopening, leaves the file alone until
 * Save, and copes with files that are damaged, unreadable or unable to grow. The fixture opens
 * stores at its `path` member and gathers their messages in `log`; tests reassign `path` to aim
 * the same helpers at another file. Values are usually written through one store and read through
 * a second, so that the check covers the file and not just memory. Checks that need a file size
 * limit or fewer rights run in a forked child, which reports back through its exit code alone.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cmath>
#include <limits>

#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::CapturedLog;
using test::TempDir;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  PlayerPrefs openStore() { return PlayerPrefs::open(path, log.sink()); }

  // Paths of the databases moved aside next to the database.
  std::vector<std::string> movedAside() const {
    // Directory iteration has no defined order, so callers may rely on the number of names or on a
    // sole entry, not on which comes first.
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(fs::path(path).parent_path())) {
      const std::string name = item.path().filename().string();
      // SQLite keeps side files with these two endings next to a database. Skipping them makes one
      // database that was moved aside count once.
      if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
        names.push_back(item.path().string());
      }
    }
    return names;
  }

  // `path` is built from `dir`, so `dir` has to be declared first. It is also destroyed last,
  // after the stores that tests hold as locals.
  TempDir dir;
  std::string path = dir.file("prefs.db");
  CapturedLog log;
};

TEST_F(PlayerPrefsTest, EveryTypeSurvivesReopenInANewDirectory) {
  // Neither nested/ nor data/ exists yet, so opening the store has to create both.
  path = dir.file("nested/data/prefs.db");
  // The smallest positive float, together with the exact comparison of 0.1f below, exposes a
  // storage format that rounds.
  const float tiny = std::numeric_limits<float>::denorm_min();
  {
    PlayerPrefs prefs = openStore();
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("max", INT_MAX);
    prefs.SetFloat("tenth", 0.1f);
    prefs.SetFloat("huge", -3.4e38f);
    prefs.SetFloat("tiny", tiny);
    prefs.SetString("name", "Guest");
    prefs.SetString("empty", "");
    ASSERT_TRUE(prefs.Save());
  }
  PlayerPrefs prefs = openStore();
  EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
  EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
  EXPECT_EQ(prefs.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(prefs.GetFloat("huge"), -3.4e38f);
  EXPECT_EQ(prefs.GetFloat("tiny"), tiny);
  EXPECT_EQ(prefs.GetString("name"), "Guest");
  EXPECT_TRUE(prefs.HasKey("empty"));
  // A stored empty string is a value and not a missing key, so the default must not replace it.
  EXPECT_EQ(prefs.GetString("empty", "default"), "");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PlayerPrefsTest, ReadingAsAnotherTypeGivesTheDefault) {
  PlayerPrefs prefs = openStore();
  prefs.SetInt("jm", 0);
  prefs.SetFloat("RenderDistance", 500.f);
  prefs.SetString("playername", "7");
  // Nothing is converted between types: the int 0 does not read as 0.0, 500.0 not as 500, and the
  // text "7" not as 7. Each gives the caller's default, just as a missing key does.
  EXPECT_EQ(prefs.GetFloat("jm", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetString("jm", "d"), "d");
  EXPECT_EQ(prefs.GetInt("RenderDistance", 1000), 1000);
  EXPECT_EQ(prefs.GetInt("playername", -1), -1);
  EXPECT_EQ(prefs.GetInt("missing", 5), 5);
  EXPECT_EQ(prefs.GetInt("npa", -1), -1);

  // Writing another type replaces the key, also in the file.
  prefs.SetString("jm", "buttons");
  ASSERT_TRUE(prefs.Save());
  // The first store is still open here, so its save has to be visible to a second connection.
  PlayerPrefs reopened = openStore();
  // If the old integer had stayed beside the new string, this would return 0 instead of 9.
  EXPECT_EQ(reopened.GetInt("jm", 9), 9);
  EXPECT_EQ(reopened.GetString("jm"), "buttons");
}

TEST_F(PlayerPrefsTest, DeletionsReachTheFileOnlyWhenSaved) {
  {
    PlayerPrefs prefs = openStore();
    for (const char* key : {"a", "b", "c"}) prefs.SetInt(key, 1);
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("b");
    prefs.DeleteKey("c");
    prefs.SetInt("c", 2);  // re-created before the save: stays
    EXPECT_FALSE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
  }
  {
    PlayerPrefs prefs = openStore();
    EXPECT_TRUE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(prefs.GetInt("c"), 2);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("a"));
  }  // not saved: the file keeps its keys
  {
    PlayerPrefs prefs = openStore();
    EXPECT_TRUE(prefs.HasKey("a"));
    prefs.DeleteAll();
    // The save that follows has to clear the old keys before it writes this one; in the other
    // order the new key would be lost too.
    prefs.SetString("d", "kept");
    ASSERT_TRUE(prefs.Save());
  }
  PlayerPrefs prefs = openStore();
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_FALSE(prefs.HasKey("c"));
  EXPECT_EQ(prefs.GetString("d"), "kept");
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreArbitraryBytes) {
  using namespace std::string_literals;
  // Two keys start with "a", one of them followed by a NUL byte. Handled as C strings they would
  // be the same key and overwrite each other; the s suffix keeps the bytes after the NUL. The key
  // with a quote would end a string literal if it were pasted into an SQL statement.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Oficina_12_Peca_Guidão_Index", "ação"},
      {"名前", "🏍️ 🇧🇷"},
      {"quote'); DROP TABLE prefs; --", "x"},
      {"a\0b"s, "nul\0inside"s},
      {"a", "plain"},
      {"", "empty key"},
  };
  {
    PlayerPrefs prefs = openStore();
    for (const auto& [key, value] : cases) prefs.SetString(key, value);
    ASSERT_TRUE(prefs.Save());
  }
  PlayerPrefs prefs = openStore();
  for (const auto& [key, value] : cases) EXPECT_EQ(prefs.GetString(key), value) << key;
}

TEST_F(PlayerPrefsTest, MemoryOnlyStoresWriteNoFile) {
  for (const std::string memoryPath : {"", ":memory:"}) {
    const fs::path before = fs::current_path();
    PlayerPrefs prefs(memoryPath, log.sink());
    prefs.SetInt("Mode", 2);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("Mode"), 2);
    // Taken as an ordinary file name, the special path would leave a file called :memory: in the
    // working directory.
    EXPECT_FALSE(fs::exists(before / ":memory:"));
  }
  EXPECT_TRUE(log.lines.empty());
}

TEST(PlayerPrefsPath, FollowsTheUserDataDirectory) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An absolute first directory wins. A null or relative one is passed over, and the path is built
  // from the home directory instead.
  const Case cases[] = {
      {"/data/xdg", "/home/rider", "/data/xdg/ridcore/prefs.db"},
      {nullptr, "/home/rider", "/home/rider/.local/share/ridcore/prefs.db"},
      {"", "/home/rider", "/home/rider/.local/share/ridcore/prefs.db"},
      {"relative/dir", "/home/rider", "/home/rider/.local/share/ridcore/prefs.db"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerPrefs::defaultPath(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

// Files the store cannot read as its database, each made from a fresh path.
struct BadFile {
  const char* name;
  // Returns void because the ASSERT_ macros used by the makers need a function without a result.
  void (*make)(const std::string& path);
};

void garbage(const std::string& path) {
  std::string bytes;
  // The pattern is fixed, so each run tests the same bytes, and the first byte is 0, which no
  // SQLite file starts with. The largest product, 9999 * 7919, still fits an int.
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 7919) % 251);
  test::writeBytes(path, bytes);
}

void damagedPages(const std::string& path) {
  {
    PlayerPrefs prefs(path);
    for (int i = 0; i < 300; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(prefs.Save());
  }  // the last connection checkpoints the WAL into the file
  std::string bytes = test::readBytes(path);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // The first 4096 bytes stay intact, so the file still has a valid database header and the damage
  // shows only when later pages are read.
  for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 31);
  test::writeBytes(path, bytes);
}

void foreignLayout(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // SQLite opens this file without complaint; only a look at the columns shows that it is not the
  // store's own table.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  const BadFile cases[] = {{"garbage", garbage}, {"damaged pages", damagedPages}, {"foreign layout", foreignLayout}};
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case means that movedAside() finds only what this case moved.
    const TempDir caseDir;
    path = caseDir.file("prefs.db");
    log.lines.clear();
    c.make(path);
    // Read before the store opens the path, because afterwards the bytes must be found under
    // another name.
    const std::string original = test::readBytes(path);

    {
      PlayerPrefs prefs = openStore();
      EXPECT_FALSE(prefs.HasKey("key0"));
      EXPECT_EQ(prefs.GetInt("npa", -1), -1);
      // This has to be an ASSERT, since the next check reads log.lines[0].
      ASSERT_EQ(log.count(PrefsLogLevel::Error), 1);
      EXPECT_NE(log.lines[0].second.find("moved to"), std::string::npos) << log.lines[0].second;
      prefs.SetInt("npa", 0);
      EXPECT_TRUE(prefs.Save());
    }
    const std::vector<std::string> moved = movedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(test::readBytes(moved[0]) == original) << "moved file differs from the original";
    // The default differs from the stored 0, so a value missing from the new file would show as
    // -1.
    EXPECT_EQ(openStore().GetInt("npa", -1), 0);
  }
}

TEST_F(PlayerPrefsTest, StoreThatCouldNotOpenRetriesAtTheNextSave) {
  // A plain file where the directory should be: the database cannot be created.
  test::writeBytes(dir.file("blocker"), "");
  path = dir.file("blocker/prefs.db");
  PlayerPrefs prefs = openStore();
  EXPECT_EQ(log.count(PrefsLogLevel::Error), 1);
  prefs.SetString("playername", "Zé");
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(prefs.GetString("playername"), "Zé");

  fs::remove(dir.file("blocker"));
  // The same store object now opens its database, creates the missing directory and writes what
  // was set while it had no file.
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(openStore().GetString("playername"), "Zé");
}

// Runs `body` in a forked child and returns its exit status (-1 if it died).
int runInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  // _exit skips destructors and exit handlers; otherwise the child could delete the temporary
  // directory that the parent still uses, or print buffered test output twice.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `body` in a child process without root's right to read any file:
// as the unprivileged "nobody" user when the tests run as root.
int runUnprivileged(const std::filesystem::path& dir, const std::function<int()>& body) {
  constexpr uid_t kNobody = 65534;
  return runInChild([&] {
    if (geteuid() == 0) {
      // The order matters: only root can give the directory away, and after setuid the process
      // could no longer change its group. Code 90 marks a failed set-up, apart from the codes the
      // body returns.
      if (chown(dir.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) return 90;
    }
    return body();
  });
}

TEST_F(PlayerPrefsTest, FileThatCannotBeOpenedIsLeftInPlaceAndTheGameRunsFromMemory) {
  struct Case {
    const char* name;
    bool unprivileged;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"a directory at the path", false, [](const std::string& path) { fs::create_directory(path); }},
      {"no permission to read", true,
       [](const std::string& path) {
         {
           PlayerPrefs prefs(path);
           prefs.SetInt("npa", 7);
           ASSERT_TRUE(prefs.Save());
         }
         fs::permissions(path, fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir caseDir;
    path = caseDir.file("prefs.db");
    c.make(path);
    const std::string before = fs::is_regular_file(path) ? test::readBytes(path) : std::string();

    // Gives each failed check its own code instead of using EXPECT, because a failure recorded in
    // a forked child would not reach the parent's result.
    const auto attempt = [&] {
      log.lines.clear();
      PlayerPrefs prefs = openStore();
      if (log.count(PrefsLogLevel::Error) != 1) return 20;
      if (log.lines[0].second.find("left untouched") == std::string::npos) return 21;
      prefs.SetString("playername", "Zé");
      if (prefs.GetString("playername") != "Zé") return 22;
      if (prefs.Save()) return 23;  // nothing could be written
      return 0;
    };
    ASSERT_EQ(c.unprivileged ? runUnprivileged(caseDir.path(), attempt) : attempt(), 0);

    EXPECT_TRUE(movedAside().empty());
    EXPECT_TRUE(fs::exists(path));
    if (fs::is_regular_file(path)) {
      EXPECT_TRUE(test::readBytes(path) == before) << "the file was changed";
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(openStore().GetInt("npa"), 7) << "the values are still there once the file can be read";
    } else {
      EXPECT_TRUE(fs::is_directory(path));
    }
  }
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsTheChangesAndTheNextSaveWritesThem) {
  // A file size limit makes the disk "full" for this process only (root too),
  // so it runs in a child.
  const std::string big(1 << 20, 'x');
  const int status = runInChild([&] {
    PlayerPrefs prefs = openStore();
    prefs.SetInt("Saldo", 10);
    prefs.SetInt("old", 1);
    if (!prefs.Save()) return 10;

    // Passing the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails instead, and Save can report that.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit applies to each file singly. It leaves room for what both files hold already, but
    // not for the 1 MiB value. The hard limit stays as it was, so the soft one can be raised again
    // below.
    const rlimit full{static_cast<rlim_t>(fs::file_size(path) + fs::file_size(path + "-wal") + 4096), limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    prefs.SetInt("Saldo", 20);
    prefs.SetString("big", big);
    prefs.DeleteKey("old");
    if (prefs.Save()) return 11;
    if (log.count(PrefsLogLevel::Error) != 1) return 12;
    if (prefs.GetInt("Saldo") != 20 || prefs.GetString("big") != big) return 13;

    // One more change after the failed save: the next one has to write this together with the
    // earlier changes and the deletion.
    prefs.SetInt("after", 3);
    setrlimit(RLIMIT_FSIZE, &limit);
    return prefs.Save() ? 0 : 14;
  });
  ASSERT_EQ(status, 0);

  PlayerPrefs prefs = openStore();
  EXPECT_EQ(prefs.GetInt("Saldo"), 20);
  EXPECT_TRUE(prefs.GetString("big") == big) << "the 1 MiB value did not survive";
  EXPECT_FALSE(prefs.HasKey("old"));
  EXPECT_EQ(prefs.GetInt("after"), 3);
  // The child logged into its own copy of `log`, so this speaks only for the store reopened in the
  // parent.
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(movedAside().empty());
}

}  // namespace
}  // namespace engine
