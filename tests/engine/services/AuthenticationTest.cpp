/*
 * Runs the anonymous sign-in of client players against the rig's server and checks what each side
 * stores and logs. A player must finish Initialize before SignInAnonymously, and its id and token
 * are kept in preferences, which a later player can read back from the same file. The server's log
 * lines serve as evidence too: counting the created players shows whether a sign-in reused an
 * identity or made a new one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/AuthenticationException.h"
#include "engine/services/ServicesInitializationException.h"
#include "tests/engine/services/ServicesTestRig.h"

using namespace engine;
using engine::testing::ServicesTestRig;

namespace {

struct AuthenticationTest : ::testing::Test {
  ServicesTestRig rig;
  // Named after the running test, so tests do not read each other's preferences.
  std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) /
      ("services-auth-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

  // Removing a directory that was never created is no error, so tests that keep nothing on disk
  // need no special case.
  void TearDown() override { std::filesystem::remove_all(dir); }

  size_t serverLinesWith(const std::string& fragment) const {
    size_t count = 0;
    // Adds 0 or 1 per line, so a line that holds the fragment twice still counts once.
    for (const auto& line : rig.serverLines()) count += line.find(fragment) != std::string::npos;
    return count;
  }
};

TEST_F(AuthenticationTest, TheSameInstallKeepsItsPlayerIdAcrossRestartsAndAnotherInstallGetsItsOwn) {
  const std::string prefsPath = (dir / "prefs.db").string();
  std::string firstId;
  {
    // The inner scope destroys this player before the next one opens the same file.
    ServicesTestRig::Player player(rig.world, rig.url(), prefsPath);
    EXPECT_FALSE(player.auth().IsSignedIn());
    EXPECT_TRUE(player.auth().PlayerId().empty());
    rig.await(player.services.Initialize());
    rig.await(player.auth().SignInAnonymously());
    EXPECT_TRUE(player.auth().IsSignedIn());
    firstId = player.id();
    EXPECT_FALSE(firstId.empty());
  }
  {
    // The game restarts: the preferences are read back from the file.
    ServicesTestRig::Player restarted(rig.world, rig.url(), prefsPath);
    rig.await(restarted.services.Initialize());
    rig.await(restarted.auth().SignInAnonymously());
    EXPECT_EQ(restarted.id(), firstId);
  }
  auto otherInstall = rig.signedInPlayer();
  EXPECT_NE(otherInstall->id(), firstId);
  // One for the first install and one for the other; the restart must not add a third.
  EXPECT_EQ(serverLinesWith("\"playerCreated\""), 2u);
}

TEST_F(AuthenticationTest, TheTokenReachesNoLogOnEitherSide) {
  auto player = rig.signedInPlayer();
  const std::string token = player->prefs.GetString(Authentication::kTokenKey);
  // Has to stop the test, because an empty token would be found in any line and make the checks
  // below meaningless.
  ASSERT_EQ(token.size(), 64u);
  // Shows that the log does record this sign-in, so the missing token is not just the result of an
  // empty log.
  EXPECT_TRUE(rig.clientLog->contains(player->id()));
  EXPECT_FALSE(rig.clientLog->contains(token));
  EXPECT_EQ(serverLinesWith(token), 0u);
}

TEST_F(AuthenticationTest, RefusedStoredCredentialsAreReplacedByANewPlayer) {
  ServicesTestRig::Player player(rig.world, rig.url());
  // Credentials the service does not know, as after it lost its state.
  player.prefs.SetString(Authentication::kPlayerIdKey, std::string(32, 'a'));
  player.prefs.SetString(Authentication::kTokenKey, std::string(64, '0'));
  rig.await(player.services.Initialize());
  rig.await(player.auth().SignInAnonymously());

  EXPECT_TRUE(player.auth().IsSignedIn());
  EXPECT_NE(player.id(), std::string(32, 'a'));
  EXPECT_EQ(player.prefs.GetString(Authentication::kPlayerIdKey), player.id());
  EXPECT_NE(player.prefs.GetString(Authentication::kTokenKey), std::string(64, '0'));
  EXPECT_TRUE(rig.clientLog->contains("stored credentials were refused", LogLevel::Warning));
}

TEST_F(AuthenticationTest, OverlappingSignInsShareOneRequestAndALaterOneCompletesAtOnce) {
  ServicesTestRig::Player player(rig.world, rig.url());
  rig.await(player.services.Initialize());
  Task<void> first = player.auth().SignInAnonymously();
  Task<void> second = player.auth().SignInAnonymously();
  EXPECT_EQ(first.state(), second.state());
  // Only the second task is awaited; the single playerCreated line checked at the end shows that
  // both calls led to one sign-in.
  rig.await(second);

  Task<void> again = player.auth().SignInAnonymously();
  // Checked without awaiting, so the task must already be complete when the call returns.
  EXPECT_TRUE(again.isDone());
  EXPECT_FALSE(again.isFaulted());
  EXPECT_EQ(serverLinesWith("\"playerCreated\""), 1u);
}

TEST_F(AuthenticationTest, SignInNeedsInitializeAndInitializeNeedsAValidAddress) {
  ServicesTestRig::Player player(rig.world, rig.url());
  EXPECT_EQ(rig.failure<AuthenticationException>(player.auth().SignInAnonymously()).reason(),
            ServicesErrorReason::NotInitialized);

  rig.await(player.services.Initialize());
  // A repeated Initialize succeeds and leaves the services initialized.
  rig.await(player.services.Initialize());
  EXPECT_TRUE(player.services.IsInitialized());

  // In order: empty, no scheme, a scheme other than HTTP, no host, port zero, and a space in the
  // host.
  for (const char* url : {"", "127.0.0.1:8470", "ftp://host", "http://", "http://host:0", "http://a b"}) {
    ServicesTestRig::Player misconfigured(rig.world, url);
    const auto error = rig.failure<ServicesInitializationException>(misconfigured.services.Initialize());
    EXPECT_EQ(error.reason(), ServicesErrorReason::InvalidConfiguration) << url;
    EXPECT_FALSE(misconfigured.services.IsInitialized()) << url;
  }
}

TEST_F(AuthenticationTest, AnUnreachableServiceFailsTheSignInWithANetworkError) {
  // Nothing listens on port 1.
  ServicesTestRig::Player player(rig.world, "http://127.0.0.1:1");
  // Succeeds although nothing answers at that address, so the failure surfaces only at sign-in.
  rig.await(player.services.Initialize());
  const auto error = rig.failure<AuthenticationException>(player.auth().SignInAnonymously());
  EXPECT_EQ(error.reason(), ServicesErrorReason::NetworkError);
  EXPECT_FALSE(std::string(error.what()).empty());
  EXPECT_FALSE(player.auth().IsSignedIn());
}

}  // namespace
