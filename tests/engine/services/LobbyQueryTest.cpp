/*
 * Checks how lobby queries page, order and filter their results, and how lobbies without
 * heartbeats drop out of them. One player creates the lobbies and another browses, so the results
 * do not depend on being the host. The tests move the rig's clock by hand: creation times decide
 * the order of results, and the time since the last heartbeat decides whether a lobby is listed,
 * hidden or deleted. Paging passes the token of one response into the next query until a response
 * carries none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/services/LobbyServiceException.h"
#include "tests/engine/services/ServicesTestRig.h"

using namespace engine;
using engine::testing::ServicesTestRig;

namespace {

using Field = QueryFilter::Field;
using Op = QueryFilter::Op;

// The rig comes first because both players are created from it and must be gone before it is
// destroyed.
struct LobbyQueryTest : ::testing::Test {
  ServicesTestRig rig;
  std::unique_ptr<ServicesTestRig::Player> host = rig.signedInPlayer();
  std::unique_ptr<ServicesTestRig::Player> browser = rig.signedInPlayer();

  Lobby create(const std::string& name, int maxPlayers) {
    return rig.await(host->lobbies().CreateLobby(name, maxPlayers));
  }
  std::vector<std::string> ids(const std::vector<Lobby>& lobbies) {
    std::vector<std::string> out;
    for (const auto& lobby : lobbies) out.push_back(lobby.id);
    return out;
  }
  // Every page of a query, following the continuation tokens.
  std::vector<QueryResponse> allPages(QueryLobbiesOptions options) {
    std::vector<QueryResponse> pages;
    // The limit of 50 pages keeps a server that never stops handing out tokens from hanging the
    // test.
    do {
      pages.push_back(rig.await(browser->lobbies().QueryLobbies(options)));
      // The filters, order and count stay the same from page to page; only the token changes.
      options.continuationToken = pages.back().continuationToken;
    } while (options.continuationToken && pages.size() < 50);
    return pages;
  }
};

TEST_F(LobbyQueryTest, PagesCoverEveryLobbyOnceInCreationOrderAndTheLastPageHasNoToken) {
  // 25 ends on a partly filled page, while 20 ends exactly on a page boundary, where a needless
  // token would lead to an empty extra page.
  for (const int total : {25, 20}) {
    SCOPED_TRACE(total);
    std::vector<Lobby> created;
    for (int i = 0; i < total; ++i) {
      created.push_back(create("L" + std::to_string(i), 4));
      // Pairs share a creation time, so ties are ordered by id.
      if (i % 2 == 1) rig.clock.advance(std::chrono::milliseconds(1));
    }
    // Creation order alone is not enough, since the ids within a pair may fall either way.
    std::vector<Lobby> expected = created;
    std::sort(expected.begin(), expected.end(), [](const Lobby& a, const Lobby& b) {
      return std::tie(a.created, a.id) < std::tie(b.created, b.id);
    });

    QueryLobbiesOptions options;
    options.order.push_back({true, QueryOrder::Field::Created});
    const std::vector<QueryResponse> pages = allPages(options);
    std::vector<Lobby> seen;
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i].continuationToken.has_value(), i + 1 < pages.size());
      seen.insert(seen.end(), pages[i].results.begin(), pages[i].results.end());
    }
    // Pages hold 10 lobbies when no count is given: 25 gives (25 + 9) / 10 = 3 pages with 5 on the
    // last, and 20 gives 2 pages with 10 on the last.
    EXPECT_EQ(pages.size(), static_cast<size_t>((total + 9) / 10));
    EXPECT_EQ(pages.back().results.size(), static_cast<size_t>(total % 10 == 0 ? 10 : total % 10));
    EXPECT_EQ(ids(seen), ids(expected));

    QueryLobbiesOptions newestFirst;
    // An odd count makes pages end between two lobbies of the same creation time. With 20 lobbies
    // the first page holds three pairs and half of the fourth, so the token must remember the id
    // as well as the time.
    newestFirst.count = 7;
    newestFirst.order.push_back({false, QueryOrder::Field::Created});
    std::vector<Lobby> reversed;
    for (const auto& page : allPages(newestFirst)) reversed.insert(reversed.end(), page.results.begin(), page.results.end());
    // Newest first must be the exact mirror of oldest first, which means that ties are reversed as
    // well.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(ids(reversed), ids(expected));

    // The next round counts its pages from an empty list.
    for (const auto& lobby : created) rig.await(host->lobbies().DeleteLobby(lobby.id));
  }
}

TEST_F(LobbyQueryTest, LobbiesCreatedWhilePagingAppearOnLaterPagesWithoutDuplicates) {
  // The clock stands still, so all twelve share one creation time and only their ids order them.
  for (int i = 0; i < 12; ++i) create("Old" + std::to_string(i), 4);
  QueryLobbiesOptions options;
  const QueryResponse first = rig.await(browser->lobbies().QueryLobbies(options));
  // Makes the new lobby strictly newer than the others. With an equal time its id could sort
  // before the point the first page reached, and the second page would then miss it.
  rig.clock.advance(std::chrono::milliseconds(1));
  const Lobby late = create("Late", 4);

  options.continuationToken = first.continuationToken;
  const QueryResponse second = rig.await(browser->lobbies().QueryLobbies(options));
  std::vector<std::string> all = ids(first.results);
  for (const auto& id : ids(second.results)) all.push_back(id);
  // 10 on the first page, then the 2 remaining old lobbies and the late one.
  EXPECT_EQ(all.size(), 13u);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 13u);
  EXPECT_EQ(all.back(), late.id);
  EXPECT_FALSE(second.continuationToken);
}

TEST_F(LobbyQueryTest, FiltersCompareNumericFieldsAsNumbersAndAllMustHold) {
  // With the host inside, this lobby has 0 free slots. The small one has 4 - 1 = 3, and the large
  // one, once the browser joins, has 12 - 2 = 10.
  const Lobby full = create("Full", 1);
  // Distinct creation times fix the order of the results, which the cases compare exactly.
  rig.clock.advance(std::chrono::milliseconds(1));
  const Lobby small = create("Small", 4);
  rig.clock.advance(std::chrono::milliseconds(1));
  const Lobby large = create("Large", 12);
  rig.await(browser->lobbies().JoinLobbyById(large.id));

  struct Case {
    const char* what;
    std::vector<QueryFilter> filters;
    std::vector<std::string> expected;
  };
  // In the case where both filters must hold, each one matches something alone: free slots fit the
  // small and large lobbies, a size below 4 fits only the full one. No lobby satisfies both, so
  // the result is empty.
  const std::vector<Case> cases{
      {"open slots", {{Field::AvailableSlots, Op::GT, "0"}}, {small.id, large.id}},
      {"no slots", {{Field::AvailableSlots, Op::LE, "0"}}, {full.id}},
      // 12 > 4 as numbers although "12" < "4" as text.
      {"size at least 4", {{Field::MaxPlayers, Op::GE, "4"}}, {small.id, large.id}},
      {"size below 10", {{Field::MaxPlayers, Op::LT, "10"}}, {full.id, small.id}},
      {"two players", {{Field::PlayerCount, Op::EQ, "2"}}, {large.id}},
      {"not two players", {{Field::PlayerCount, Op::NE, "2"}}, {full.id, small.id}},
      {"by name", {{Field::Name, Op::EQ, "Small"}}, {small.id}},
      {"both must hold", {{Field::AvailableSlots, Op::GT, "0"}, {Field::MaxPlayers, Op::LT, "4"}}, {}},
      {"created at or after", {{Field::Created, Op::GE, "0"}}, {full.id, small.id, large.id}},
  };
  for (const auto& c : cases) {
    QueryLobbiesOptions options;
    options.filters = c.filters;
    EXPECT_EQ(ids(rig.await(browser->lobbies().QueryLobbies(options)).results), c.expected) << c.what;
  }
}

TEST_F(LobbyQueryTest, QueriesTheServiceCannotAnswerAreRefusedAsInvalid) {
  // In order: a numeric field compared with text, a count below and one above the range, an
  // unreadable token, sampled results, and one field ordered in both directions.
  std::vector<QueryLobbiesOptions> invalid(6);
  invalid[0].filters.push_back({Field::AvailableSlots, Op::GT, "zero"});
  invalid[1].count = 0;
  invalid[2].count = 101;
  invalid[3].continuationToken = "not-a-token";
  invalid[4].sampleResults = true;
  invalid[5].order = {{true, QueryOrder::Field::Created}, {false, QueryOrder::Field::Created}};
  for (size_t i = 0; i < invalid.size(); ++i) {
    EXPECT_EQ(rig.failure<LobbyServiceException>(browser->lobbies().QueryLobbies(invalid[i])).reason(),
              ServicesErrorReason::InvalidArgument)
        << "case " << i;
  }
}

TEST_F(LobbyQueryTest, ALobbyWithoutHeartbeatsIsHiddenThenDeletedAndAHeartbeatRevivesIt) {
  const Lobby lobby = create("Sala", 4);
  // Queries anew on each call, so it reflects the clock at that moment.
  const auto listed = [&] { return ids(rig.await(browser->lobbies().QueryLobbies()).results); };
  const std::vector<std::string> only{lobby.id};

  rig.clock.advance(std::chrono::milliseconds(29'999));
  EXPECT_EQ(listed(), only);
  // Reaching exactly 30 seconds hides the lobby; one millisecond less did not.
  rig.clock.advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(rig.failure<LobbyServiceException>(browser->lobbies().JoinLobbyById(lobby.id)).reason(),
            ServicesErrorReason::LobbyNotFound);
  // Still there for its players, so they can clean up or revive it.
  EXPECT_EQ(rig.await(host->lobbies().GetJoinedLobbies()), only);

  // The heartbeat restarts the count, so the lobby is listed and can be joined again.
  rig.await(host->lobbies().SendHeartbeatPing(lobby.id));
  EXPECT_EQ(listed(), only);
  rig.await(browser->lobbies().JoinLobbyById(lobby.id));

  // The test server deletes lobbies after 120 s without a heartbeat.
  rig.clock.advance(std::chrono::seconds(121));
  // Past this limit even its players lose the lobby, and a heartbeat can no longer bring it back.
  EXPECT_TRUE(rig.await(host->lobbies().GetJoinedLobbies()).empty());
  EXPECT_EQ(rig.failure<LobbyServiceException>(host->lobbies().SendHeartbeatPing(lobby.id)).reason(),
            ServicesErrorReason::LobbyNotFound);
}

}  // namespace
