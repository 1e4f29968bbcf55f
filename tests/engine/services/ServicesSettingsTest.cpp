/*
 * Pins down, with tables and fixed strings, how the services URL is chosen and parsed and how text
 * is encoded as one path segment.
 */
#include <gtest/gtest.h>

#include "engine/services/ServiceConnection.h"
#include "engine/services/ServicesSettings.h"

using namespace engine;

namespace {

TEST(ServicesSettingsTest, TheOptionWinsOverTheEnvironmentWhichWinsOverTheDefault) {
  struct Case {
    std::vector<std::string> args;
    // Null stands for a variable that is not set; an empty string gives the same result, the
    // default.
    const char* environment;
    std::string expected;
  };
  const std::vector<Case> cases{
      {{}, nullptr, kDefaultServicesUrl},
      {{}, "", kDefaultServicesUrl},
      {{}, "http://env:1", "http://env:1"},
      {{"--services-url=http://arg:2"}, "http://env:1", "http://arg:2"},
      {{"--other", "--services-url", "http://arg:3"}, nullptr, "http://arg:3"},
      // A trailing option without its value is ignored.
      {{"--services-url"}, "http://env:1", "http://env:1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveServicesUrl(c.args, c.environment), c.expected);
}

TEST(ServicesSettingsTest, OnlyHttpUrlsWithAHostAndAValidPortAreAccepted) {
  const auto local = ParseServicesUrl(kDefaultServicesUrl);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->scheme, "http");
  EXPECT_EQ(local->host, "127.0.0.1");
  EXPECT_EQ(local->port, 8470);

  const auto secure = ParseServicesUrl("https://services.example.org/");
  ASSERT_TRUE(secure);
  EXPECT_EQ(secure->scheme, "https");
  // The URL names no port, so 443 comes from the scheme. A lone trailing slash is accepted, while
  // "/path" below is not.
  EXPECT_EQ(secure->port, 443);

  // 99999 lies above the highest port, 65535, and "12ab" starts with digits but must be a number
  // to its end.
  for (const char* bad : {"", "services.example.org", "http://", "http://:80", "http://host:", "http://host:99999",
                          "http://host:12ab", "http://user:pw@host", "http://host/path", "http://host?x=1"}) {
    EXPECT_FALSE(ParseServicesUrl(bad)) << bad;
  }
}

TEST(ServicesSettingsTest, PathSegmentsAreFullyPercentEncoded) {
  EXPECT_EQ(ServiceConnection::encodeSegment("ab-_.~09"), "ab-_.~09");
  // Encoding the slash as %2F keeps the text inside one segment; dots are unreserved characters
  // and stay.
  EXPECT_EQ(ServiceConnection::encodeSegment("../x y/?#%"), "..%2Fx%20y%2F%3F%23%25");
  // Text is encoded byte by byte: the two UTF-8 bytes of "ç" give two escapes.
  EXPECT_EQ(ServiceConnection::encodeSegment("\xC3\xA7"), "%C3%A7");
}

}  // namespace
