/*
 * Sends requests with hostile text in the path and body, then reads back the server's log lines.
 * Each request must add one line that parses as a JSON object and holds neither the player's token
 * nor the rejected lobby name.
 */
#include <gtest/gtest.h>

#include "tests/apps/services/ServerTestRig.h"

using services::testing::ServerTestRig;

namespace {

TEST(ServerLogTest, EveryRequestIsOneJsonLineAndClientTextCannotBreakIt) {
  ServerTestRig rig;
  const auto player = rig.signIn();
  rig.createLobby(player.token);
  // Marks where the two requests below begin: their lines are at `before` and `before + 1`.
  const size_t before = rig.logLines().size();

  // A path that decodes to a line break, quotes, a fake field and bad UTF-8.
  rig.send("GET", "/v1/x%0A%22%7D%7B%22level%22%3A%22error%22%FF%FE");
  rig.send("POST", "/v1/lobbies", "{\"name\":\"evil\\n\\\"}\",\"maxPlayers\":0}", player.token);

  const auto lines = rig.logLines();
  ASSERT_EQ(lines.size(), before + 2);
  for (const auto& line : lines) {
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // Parsing without exceptions turns a broken line into a non-object, so the check below can
    // print it.
    const auto parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << line;
    EXPECT_TRUE(parsed["time"].is_string());
    EXPECT_TRUE(parsed["event"].is_string());
    EXPECT_TRUE(parsed["level"] == "info" || parsed["level"] == "warning" || parsed["level"] == "error") << line;
    EXPECT_EQ(line.find(player.token), std::string::npos);
  }
  const auto unknown = nlohmann::json::parse(lines[before]);
  EXPECT_EQ(unknown["status"], 404);
  EXPECT_EQ(unknown["level"], "info");
  const auto refused = nlohmann::json::parse(lines[before + 1]);
  EXPECT_EQ(refused["route"], "createLobby");
  EXPECT_EQ(refused["reason"], "InvalidArgument");
  EXPECT_EQ(refused["player"], player.playerId);
  EXPECT_EQ(lines[before + 1].find("evil"), std::string::npos);
}

}  // namespace
