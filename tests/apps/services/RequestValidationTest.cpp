/*
 * Sends bad requests, bad credentials and repeated sign-ins to a test server and checks the status
 * and error reason of the replies. The first test feeds a table of bad requests to one server, so
 * damage left by a row can show up in the health call after it or in the lobby list at the end.
 * The other two cover what counts as a token and what a sign-in does with one. Each test builds
 * its own rig, so no players or lobbies carry over.
 */
#include <gtest/gtest.h>

#include "tests/apps/services/ServerTestRig.h"

using services::testing::ServerTestRig;

namespace {

// One row of the table below. The body is raw text rather than a JSON value, since some rows hold
// bytes that no JSON object would serialize to.
struct Case {
  const char* what;
  std::string method;
  std::string path;
  std::string body;
  int status;
  std::string reason;
};

// The loop index serves as the key because equal keys would overwrite each other: dataEntries(21)
// holds 21 separate entries, "0" to "20".
std::string dataEntries(int count) {
  nlohmann::json data = nlohmann::json::object();
  for (int i = 0; i < count; ++i) data[std::to_string(i)] = {{"value", "v"}};
  return nlohmann::json{{"name", "Sala"}, {"maxPlayers", 4}, {"data", data}}.dump();
}

TEST(RequestValidationTest, BadRequestsGetA4xxWithAReasonAndTheServerKeepsServing) {
  ServerTestRig rig;
  const auto player = rig.signIn();
  const std::string lobby = rig.createLobby(player.token);
  const std::string create = "/v1/lobbies";
  const std::string query = "/v1/lobbies/query";

  // Text that does not parse, or is not an object, gives MalformedRequest; a parsed body with a
  // wrong field gives InvalidArgument. Thus \xC3\x28, a broken UTF-8 pair, is malformed, but
  // \xC2\x9F is well-formed UTF-8 for a control character and fails on the name instead. The deep
  // nesting row is 14000 bytes, below the 17408 of the row that gets 413, so it is refused for its
  // shape and not its size. The huge size is 2^64 - 1, the top of an unsigned 64-bit integer.
  const std::vector<Case> cases{
      {"truncated JSON", "POST", create, "{\"name\":", 400, "MalformedRequest"},
      {"array body", "POST", create, "[1,2]", 400, "MalformedRequest"},
      {"string body", "POST", create, "\"Sala\"", 400, "MalformedRequest"},
      {"lone surrogate", "POST", create, R"({"name":"\ud800","maxPlayers":4})", 400, "MalformedRequest"},
      {"raw ill-formed UTF-8", "POST", create, "{\"name\":\"\xC3\x28\",\"maxPlayers\":4}", 400, "MalformedRequest"},
      {"deep nesting", "POST", create, std::string(7000, '[') + std::string(7000, ']'), 400, "MalformedRequest"},
      {"unknown field", "POST", create, R"({"name":"Sala","maxPlayers":4,"admin":true})", 400, "InvalidArgument"},
      {"missing size", "POST", create, R"({"name":"Sala"})", 400, "InvalidArgument"},
      {"size as text", "POST", create, R"({"name":"Sala","maxPlayers":"4"})", 400, "InvalidArgument"},
      {"fractional size", "POST", create, R"({"name":"Sala","maxPlayers":4.5})", 400, "InvalidArgument"},
      {"huge size", "POST", create, R"({"name":"Sala","maxPlayers":18446744073709551615})", 400, "InvalidArgument"},
      {"name with NUL", "POST", create, R"({"name":"a\u0000b","maxPlayers":4})", 400, "InvalidArgument"},
      {"name with a C1 control", "POST", create, R"({"name":"a\u0085b","maxPlayers":4})", 400, "InvalidArgument"},
      {"name with raw C1 bytes", "POST", create, "{\"name\":\"Sala\xC2\x9F\",\"maxPlayers\":4}", 400,
       "InvalidArgument"},
      {"name too long", "POST", create, nlohmann::json{{"name", std::string(65, 'x')}, {"maxPlayers", 4}}.dump(), 400,
       "InvalidArgument"},
      {"bad data key", "POST", create, R"({"name":"Sala","maxPlayers":4,"data":{"a b":{"value":"v"}}})", 400,
       "InvalidArgument"},
      {"bad visibility", "POST", create,
       R"({"name":"Sala","maxPlayers":4,"data":{"K":{"value":"v","visibility":"everyone"}}})", 400,
       "InvalidArgument"},
      {"numeric data value", "POST", create, R"({"name":"Sala","maxPlayers":4,"data":{"K":{"value":5}}})", 400,
       "InvalidArgument"},
      {"too many data entries", "POST", create, dataEntries(21), 400, "InvalidArgument"},
      {"data value too long", "POST", create,
       nlohmann::json{{"name", "Sala"}, {"maxPlayers", 4}, {"data", {{"K", {{"value", std::string(2049, 'v')}}}}}}.dump(),
       400, "InvalidArgument"},
      {"count as text", "POST", query, R"({"count":"10"})", 400, "InvalidArgument"},
      {"filters not a list", "POST", query, R"({"filters":{}})", 400, "InvalidArgument"},
      {"filter not an object", "POST", query, R"({"filters":[1]})", 400, "InvalidArgument"},
      {"filter on unknown field", "POST", query, R"({"filters":[{"field":"hostId","op":"EQ","value":"x"}]})", 400,
       "InvalidArgument"},
      {"filter with bad op", "POST", query, R"({"filters":[{"field":"maxPlayers","op":"LIKE","value":"1"}]})", 400,
       "InvalidArgument"},
      {"order by name", "POST", query, R"({"order":[{"field":"name"}]})", 400, "InvalidArgument"},
      {"order flag as text", "POST", query, R"({"order":[{"field":"created","asc":"yes"}]})", 400,
       "InvalidArgument"},
      {"numeric token", "POST", query, R"({"continuationToken":5})", 400, "InvalidArgument"},
      {"oversized token", "POST", query, nlohmann::json{{"continuationToken", std::string(200, 'a')}}.dump(), 400,
       "InvalidArgument"},
      {"join with a body", "POST", "/v1/lobbies/" + lobby + "/join", R"({"password":"x"})", 400, "InvalidArgument"},
      {"sign-in with a body", "POST", "/v1/auth/anonymous", R"({"playerId":"x"})", 400, "InvalidArgument"},
      {"body over the limit", "POST", create, std::string(17 * 1024, ' '), 413, "PayloadTooLarge"},
      {"path over the limit", "POST", "/v1/lobbies/" + std::string(300, 'a') + "/join", "", 414, "UriTooLong"},
      {"unknown path", "GET", "/v1/nothing", "", 404, "NotFound"},
      {"wrong method", "GET", create, "", 404, "NotFound"},
      {"unversioned path", "GET", "/health", "", 404, "NotFound"},
  };
  for (const auto& c : cases) {
    // The valid token keeps a refusal from being about credentials, so the reply shows the problem
    // named in the row.
    const auto reply = rig.send(c.method, c.path, c.body, player.token);
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_EQ(reply.reason(), c.reason) << c.what;
    EXPECT_TRUE(reply.body["error"]["message"].is_string()) << c.what;
    // Asked after each row, so a crash or hang is pinned to the request that caused it.
    EXPECT_EQ(rig.send("GET", "/v1/health").status, 200) << "after " << c.what;
  }
  // None of them made or changed a lobby.
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, player.token).body["lobbyIds"],
            nlohmann::json::array({lobby}));
}

TEST(RequestValidationTest, CallsWithoutValidCredentialsAreRefused) {
  ServerTestRig rig;
  const auto player = rig.signIn();
  // Without the header the reason is Unauthorized; with a header that yields no known token it is
  // InvalidToken. The substr(1) row sends 63 of the 64 characters.
  const std::vector<std::pair<httplib::Headers, std::string>> cases{
      {{}, "Unauthorized"},
      {{{"Authorization", "Bearer " + std::string(64, '0')}}, "InvalidToken"},
      {{{"Authorization", "Bearer " + player.token.substr(1)}}, "InvalidToken"},
      {{{"Authorization", "Basic " + player.token}}, "InvalidToken"},
      // A valid token behind another scheme of the same length.
      {{{"Authorization", "Digest " + player.token}}, "InvalidToken"},
      {{{"Authorization", "Bearer"}}, "InvalidToken"},
  };
  for (const auto& [headers, reason] : cases) {
    const auto reply = rig.send("GET", "/v1/lobbies/joined", {}, {}, headers);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.reason(), reason);
  }
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, player.token).status, 200);
  // Open calls ignore credentials.
  EXPECT_EQ(rig.send("GET", "/v1/health", {}, {}, {{"Authorization", "junk"}}).status, 200);
}

TEST(RequestValidationTest, SignInWithATokenReturnsTheSamePlayerAndNoNewToken) {
  ServerTestRig rig;
  const auto first = rig.signIn();
  EXPECT_EQ(first.playerId.size(), 32u);
  EXPECT_EQ(first.token.size(), 64u);

  // The token goes along with the sign-in, so the server finds the existing player. The reply
  // carries no token, so a client has to keep the one from its first sign-in.
  const auto again = rig.send("POST", "/v1/auth/anonymous", {}, first.token);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["playerId"], first.playerId);
  EXPECT_FALSE(again.body.contains("token"));

  const auto other = rig.signIn();
  EXPECT_NE(other.playerId, first.playerId);
  EXPECT_NE(other.token, first.token);
  // An unknown token of the right length is refused, not treated as a sign-in without one;
  // otherwise a client with a stale token would silently become a new player.
  EXPECT_EQ(rig.send("POST", "/v1/auth/anonymous", {}, std::string(64, 'f')).reason(), "InvalidToken");
}

}  // namespace
