/*
 * Tests three server parts directly, without a running server: the token that continues a lobby
 * query, the rate limiter and the command line parser. The limiter reads a manual clock, so its
 * refill can be checked to the exact request. The token and parser tests pair a good input with a
 * list of bad ones that must be refused without throwing.
 */
#include <gtest/gtest.h>

#include "apps/services/lobby/ContinuationToken.h"
#include "apps/services/ManualServerClock.h"
#include "apps/services/RateLimiter.h"
#include "apps/services/ServerOptions.h"

using namespace services;

namespace {

TEST(ContinuationTokenTest, RoundTripsAndRefusesAnythingItDidNotMake) {
  const ContinuationToken token{{1'700'000'000'123, std::string(32, 'a')}, true};
  const std::string text = token.encode();
  const auto decoded = ContinuationToken::decode(text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->after.createdMs, token.after.createdMs);
  EXPECT_EQ(decoded->after.id, token.after.id);
  EXPECT_TRUE(decoded->descending);

  std::string flipped = text;
  // Picks a digit that differs from the present one, so the text is sure to change.
  flipped[2] = flipped[2] == '0' ? '1' : '0';
  std::string badId = ContinuationToken{{5, std::string(32, 'a')}, false}.encode();
  badId.replace(badId.size() - 2, 2, "7a");  // last id character 'a' -> 'z'
  // Covers empty text, non-hex digits, an odd length, changed content, trailing bytes and a text
  // over the maximum length.
  for (const std::string& bad : {std::string(), std::string("zz"), std::string("abc"), flipped, badId,
                                 text + "00", std::string(ContinuationToken::kMaxLength + 2, '0')}) {
    EXPECT_FALSE(ContinuationToken::decode(bad)) << bad;
  }
}

TEST(RateLimiterTest, RefillsAtItsRateUpToTheBurstAndForgetsIdleKeys) {
  ManualServerClock clock;
  // Two requests per second with a burst of four. One request takes half a second to refill, which
  // is reported as 1 because the wait is given in whole seconds.
  RateLimiter limiter({2, 4}, clock);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(limiter.allow("a"));
  EXPECT_FALSE(limiter.allow("a"));
  EXPECT_EQ(limiter.retryAfterSeconds("a"), 1);
  clock.advance(std::chrono::milliseconds(500));
  EXPECT_TRUE(limiter.allow("a"));
  EXPECT_FALSE(limiter.allow("a"));
  // A long pause refills only up to the burst.
  clock.advance(std::chrono::hours(1));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(limiter.allow("a"));
  EXPECT_FALSE(limiter.allow("a"));

  // An empty budget is full again after 4 / 2 = 2 seconds, so after 10 idle seconds a key can be
  // dropped without changing any answer. Over 10000 keys are used in total; fewer than 6000 may
  // remain.
  for (int i = 0; i < 5000; ++i) limiter.allow("key" + std::to_string(i));
  clock.advance(std::chrono::seconds(10));
  for (int i = 0; i < 5000; ++i) limiter.allow("other" + std::to_string(i));
  EXPECT_LT(limiter.trackedKeys(), 6000u);
}

TEST(ServerOptionsTest, ParsesEachOptionInBothFormsAndRefusesBadValues) {
  std::string error;
  const auto options = ServerOptions::parse(
      {"--address", "0.0.0.0", "--port=9000", "--heartbeat-timeout", "12.5", "--lobby-expiry=600"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->settings.address, "0.0.0.0");
  EXPECT_EQ(options->settings.port, 9000);
  EXPECT_EQ(options->settings.heartbeatTimeout, std::chrono::milliseconds(12'500));
  EXPECT_EQ(options->settings.lobbyExpiry, std::chrono::seconds(600));
  EXPECT_FALSE(options->showHelp);

  const auto defaults = ServerOptions::parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->settings.address, "127.0.0.1");
  EXPECT_EQ(defaults->settings.port, kDefaultServicesPort);
  EXPECT_EQ(defaults->settings.heartbeatTimeout, std::chrono::seconds(30));
  EXPECT_TRUE(ServerOptions::parse({"--help"}, error)->showHelp);

  // 65536 is one above the highest port, "80x" has a number only at its start, and the lone
  // "--port" lacks its value.
  const std::vector<std::vector<std::string>> bad{
      {"--port", "65536"}, {"--port=-1"},  {"--port", "80x"},  {"--port"},
      {"--heartbeat-timeout", "0"}, {"--heartbeat-timeout=nan"}, {"--lobby-expiry", "10"},
      {"--address="}, {"--verbose"}, {"extra"},
  };
  for (const auto& args : bad) {
    // Cleared so that a message left by the previous row cannot pass for this one.
    error.clear();
    EXPECT_FALSE(ServerOptions::parse(args, error)) << args.front();
    EXPECT_FALSE(error.empty()) << args.front();
  }
  for (const char* option : {"--address", "--port", "--heartbeat-timeout", "--lobby-expiry", "--help"}) {
    EXPECT_NE(ServerOptions::helpText().find(option), std::string::npos) << option;
  }
}

}  // namespace
