// Replicated values between a host and two clients over loopback UDP.
#include <gtest/gtest.h>

#include "LoopbackSession.h"

using namespace engine;
using namespace nettest;

namespace {

// Per value kind: the Probe member, its change record, two distinct values.
template <class T>
struct Kind;
// In each kind a() differs from the default value, so writing it first is a real change. For bool,
// b() equals the default false, so writing b() to an untouched flag changes nothing.
template <>
struct Kind<bool> {
  static NetworkVariable<bool>& var(Probe& p) { return p.flag; }
  static auto& changes(Probe& p) { return p.flagChanges; }
  static bool a() { return true; }
  static bool b() { return false; }
};
template <>
struct Kind<int32_t> {
  static NetworkVariable<int32_t>& var(Probe& p) { return p.count; }
  static auto& changes(Probe& p) { return p.countChanges; }
  static int32_t a() { return 7; }
  static int32_t b() { return -123456; }
};
template <>
struct Kind<float> {
  static NetworkVariable<float>& var(Probe& p) { return p.speed; }
  static auto& changes(Probe& p) { return p.speedChanges; }
  static float a() { return 0.5f; }
  static float b() { return -2.25f; }
};
template <>
struct Kind<Vec3> {
  static NetworkVariable<Vec3>& var(Probe& p) { return p.direction; }
  static auto& changes(Probe& p) { return p.directionChanges; }
  static Vec3 a() { return Vec3(1, 2, 3); }
  static Vec3 b() { return Vec3(-1, 0.5f, 9); }
};
// Both texts fit in 29 bytes and the 400-byte message below fits in 509, so they arrive uncut and
// can be compared whole. The accented letters take two bytes each.
template <>
struct Kind<FixedString32> {
  static NetworkVariable<FixedString32>& var(Probe& p) { return p.playerName; }
  static auto& changes(Probe& p) { return p.nameChanges; }
  static FixedString32 a() { return "Z\xC3\xA9 Motoca"; }
  static FixedString32 b() { return "Outro"; }
};
template <>
struct Kind<FixedString512> {
  static NetworkVariable<FixedString512>& var(Probe& p) { return p.message; }
  static auto& changes(Probe& p) { return p.messageChanges; }
  static FixedString512 a() { return "ol\xC3\xA1, pessoal"; }
  static FixedString512 b() { return std::string(400, 'k'); }
};

// Runs every test below once per type, each time with a fresh host and two clients. Kind<T> picks
// the matching Probe member.
template <class T>
class ReplicatedKindTest : public ::testing::Test {
 protected:
  LoopbackSession session;
  void SetUp() override { session.startAll(2); }

  // The object owned by `owner` as seen on peer `peer`.
  Probe& on(size_t peer, uint64_t owner) { return *session.peer(peer).probeOwnedBy(owner); }
  // Covers the three peers made in SetUp. A peer added later is not looked at, so the late-join
  // test checks it separately.
  bool everyoneHas(uint64_t owner, const T& value) {
    for (size_t i = 0; i < 3; ++i) {
      if (!(Kind<T>::var(on(i, owner)).value() == value)) return false;
    }
    return true;
  }
  using Changes = std::vector<std::pair<T, T>>;
};

using Kinds = ::testing::Types<bool, int32_t, float, Vec3, FixedString32, FixedString512>;
TYPED_TEST_SUITE(ReplicatedKindTest, Kinds);

// Follows one value through both routes: from client 1 by way of the host to client 2, and from
// the host straight to the clients. Each peer must end with two recorded changes, for int32_t {0,
// 7} and {7, -123456}.
TYPED_TEST(ReplicatedKindTest, OwnerWritesReachEveryPeerWithHandlersOnRealChangesOnly) {
  using K = Kind<TypeParam>;
  const TypeParam initial{};
  // A client's own object (relayed by the host) and the host's own object.
  for (uint64_t owner : {uint64_t{1}, uint64_t{0}}) {
    const size_t writer = owner;  // peer index equals client id here
    K::var(this->on(writer, owner)).setValue(K::a());
    // Checked before any step, so the writer's own handler cannot depend on a round trip.
    EXPECT_EQ(K::changes(this->on(writer, owner)), (typename TestFixture::Changes{{initial, K::a()}}))
        << "the writer's handler runs at once";
    // Every peer must hold a() before b() is written. Values written in quick succession may be
    // merged on the way, and then a peer would record one change instead of two.
    ASSERT_TRUE(this->session.stepUntil([&] { return this->everyoneHas(owner, K::a()); })) << "owner " << owner;

    K::var(this->on(writer, owner)).setValue(K::a());  // equal: silent everywhere
    this->session.step(10);
    K::var(this->on(writer, owner)).setValue(K::b());
    ASSERT_TRUE(this->session.stepUntil([&] { return this->everyoneHas(owner, K::b()); }));
    // Extra frames after the value has arrived, so a repeated handler call would show up in the
    // exact lists below.
    this->session.step(10);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(K::changes(this->on(i, owner)), (typename TestFixture::Changes{{initial, K::a()}, {K::a(), K::b()}}))
          << "peer " << i << " owner " << owner;
    }
  }
}

// The two objects are given different values, so a mix-up between them would show, and the values
// are settled on the old peers before the newcomer starts.
TYPED_TEST(ReplicatedKindTest, ALateJoinerGetsCurrentValuesWithoutHandlerCalls) {
  using K = Kind<TypeParam>;
  K::var(this->on(1, 1)).setValue(K::a());
  K::var(this->on(0, 0)).setValue(K::b());
  ASSERT_TRUE(this->session.stepUntil([&] { return this->everyoneHas(1, K::a()) && this->everyoneHas(0, K::b()); }));

  Peer& late = this->session.addPeer();
  ASSERT_TRUE(this->session.startClient(late));
  ASSERT_TRUE(this->session.stepUntil([&] { return late.manager->IsConnectedClient(); }));
  this->session.step(5);
  // Four probes: the three earlier players and the newcomer's own.
  ASSERT_EQ(late.probes().size(), 4u);
  EXPECT_EQ(K::var(*late.probeOwnedBy(1)).value(), K::a());
  EXPECT_EQ(K::var(*late.probeOwnedBy(0)).value(), K::b());
  // Values that come with the spawn are a starting state, not a change, so no recorder on the new
  // peer may have run.
  for (Probe* p : late.probes()) EXPECT_EQ(p->totalChanges(), 0u);
}

// Owner-written values are closed to everyone else, the host included: being the server gives no
// right to write them. The refusal is local, leaving value and handlers untouched and logging a
// warning.
TYPED_TEST(ReplicatedKindTest, AWriteFromAPeerThatDoesNotOwnTheObjectIsRefused) {
  using K = Kind<TypeParam>;
  for (size_t intruder : {size_t{2}, size_t{0}}) {  // another client, and the host
    Peer& p = this->session.peer(intruder);
    // Clearing the log ties the warning found below to this write and not to something logged
    // during startup.
    p.log->clear();
    Probe& copy = this->on(intruder, 1);
    EXPECT_FALSE(K::var(copy).CanWrite());
    K::var(copy).setValue(K::a());
    EXPECT_EQ(K::var(copy).value(), TypeParam{});
    EXPECT_TRUE(K::changes(copy).empty());
    EXPECT_TRUE(p.log->contains("write refused, this peer does not own the object", LogLevel::Warning));
  }
  // Frames for a wrongly sent value to arrive. All three peers must still hold the default
  // afterwards.
  this->session.step(20);
  EXPECT_TRUE(this->everyoneHas(1, TypeParam{}));
}

struct ReplicationTest : ::testing::Test {
  LoopbackSession session;
  void SetUp() override { session.startAll(2); }
  Probe& on(size_t peer, uint64_t owner) { return *session.peer(peer).probeOwnedBy(owner); }
};

// The cut happens on the writer, so every peer gets the same shortened text: 28 + 2 = 30 bytes
// exceed 29 and leave 28, and 506 + 4 = 510 exceed 509 and leave 506.
TEST_F(ReplicationTest, TextsArriveCutAtTheLastWholeCharacter) {
  const std::string name = std::string(28, 'n') + "\xC3\xA9";  // 30 bytes; the é does not fit 29
  on(1, 1).playerName.setValue(name);
  EXPECT_EQ(on(1, 1).playerName.value().str(), std::string(28, 'n'));
  // Client 2 is the last stop of the route through the host, so once it has the name the host's
  // copy can be checked without more waiting.
  ASSERT_TRUE(session.stepUntil([&] { return on(2, 1).playerName.value().size() == 28; }));
  EXPECT_EQ(on(0, 1).playerName.value().str(), std::string(28, 'n'));

  const std::string chat = std::string(506, 'c') + "\xF0\x9F\x8F\x8D";  // 510 bytes, a 4-byte character at the end
  on(1, 1).message.setValue(chat);
  ASSERT_TRUE(session.stepUntil([&] { return on(2, 1).message.value().size() == 506; }));
}

// The host writes to client 1's object here, the reverse of the owner-written values. The owner
// gets the change through its handler like any reader, and its own attempt to write 11 leaves the
// 10 in place.
TEST_F(ReplicationTest, AServerWrittenValueReachesEveryoneIncludingTheOwnerWhoCannotWriteIt) {
  on(0, 1).score.setValue(10);
  ASSERT_TRUE(session.stepUntil([&] { return on(1, 1).score.value() == 10 && on(2, 1).score.value() == 10; }));
  EXPECT_EQ(on(1, 1).scoreChanges, (std::vector<std::pair<int32_t, int32_t>>{{0, 10}}));

  on(1, 1).score.setValue(11);
  EXPECT_TRUE(session.peer(1).log->contains("write refused, only the server writes it", LogLevel::Warning));
  EXPECT_EQ(on(1, 1).score.value(), 10);
}

// Two ways out are checked: updates to a client already connected, and the spawn data given to one
// that joins later. Both must keep the default 0.
TEST_F(ReplicationTest, AValueOnlyTheOwnerReadsReachesNoOtherClient) {
  on(0, 1).secret.setValue(42);
  ASSERT_TRUE(session.stepUntil([&] { return on(1, 1).secret.value() == 42; }));
  // The owner having the value does not show that client 2 was left out, so ten more frames give a
  // stray copy time to arrive.
  session.step(10);
  EXPECT_EQ(on(2, 1).secret.value(), 0);

  Peer& late = session.addPeer();
  ASSERT_TRUE(session.startClient(late));
  ASSERT_TRUE(session.stepUntil([&] { return late.manager->IsConnectedClient(); }));
  EXPECT_EQ(late.probeOwnedBy(1)->secret.value(), 0) << "nor in the spawn";
}

// Goes through the ways to attach a handler: add() with an id for removal, subscribe() tied to a
// scope, and set(), which drops all others first.
TEST_F(ReplicationTest, HandlersCanBeRemovedReplacedAndSubscribed) {
  Probe& writer = on(1, 1);
  Probe& reader = on(2, 1);
  std::vector<int32_t> seen;
  const auto id = reader.count.OnValueChanged.add([&](int32_t, int32_t c) { seen.push_back(c); });
  {
    // The subscription ends with this block, so it sees the 1 and not the 2. It stores the negated
    // value, which tells its call from the other handler's and shows that they run in the order
    // they were added.
    Subscription scoped = reader.count.OnValueChanged.subscribe([&](int32_t, int32_t c) { seen.push_back(-c); });
    writer.count.setValue(1);
    ASSERT_TRUE(session.stepUntil([&] { return reader.count.value() == 1; }));
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, -1}));
  EXPECT_TRUE(reader.count.OnValueChanged.remove(id));
  writer.count.setValue(2);
  ASSERT_TRUE(session.stepUntil([&] { return reader.count.value() == 2; }));
  EXPECT_EQ(seen.size(), 2u) << "removed and unsubscribed handlers stay silent";

  reader.count.OnValueChanged.set([&](int32_t p, int32_t c) { seen.push_back(p * 100 + c); });
  writer.count.setValue(3);
  ASSERT_TRUE(session.stepUntil([&] { return reader.count.value() == 3; }));
  // The old value was 2 and the new one is 3, so the handler stores 2 * 100 + 3 = 203.
  EXPECT_EQ(seen.back(), 203);
  EXPECT_EQ(reader.count.OnValueChanged.size(), 1u) << "set replaced the Probe's own handler too";
}

// The exception has to stay within the handler call. If it escaped through the World's step, it
// would leave stepUntil and end the test.
TEST_F(ReplicationTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Probe& reader = on(2, 1);
  reader.flag.OnValueChanged.add([](bool, bool) { throw std::runtime_error("handler broke"); });
  on(1, 1).flag.setValue(true);
  ASSERT_TRUE(session.stepUntil([&] { return reader.flag.value(); }));
  EXPECT_EQ(reader.flagChanges.size(), 1u);
  EXPECT_TRUE(session.peer(2).log->contains("handler broke", LogLevel::Error));
}

// Writes come faster than updates are sent, so readers may skip values but must end on the last
// one.
TEST_F(ReplicationTest, ValuesWrittenEveryFrameSettleOnTheLastOne) {
  for (int i = 1; i <= 40; ++i) {
    on(1, 1).speed.setValue(float(i) * 0.1f);
    session.step();
  }
  ASSERT_TRUE(session.stepUntil([&] { return on(2, 1).speed.value() == on(1, 1).speed.value(); }));
  session.step(10);
  // The 40 becomes a float, so this is the same product as in the last pass of the loop and can be
  // compared exactly.
  EXPECT_EQ(on(0, 1).speed.value(), 40 * 0.1f);
  const auto& changes = on(2, 1).speedChanges;
  // Skipped values must leave no gap: each change starts from the value where the previous one
  // ended.
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i].first, changes[i - 1].second) << "a chain of changes";
  // The bound is 40 / 2 + 2 = 22 changes, which holds while updates go out on at most every second
  // frame, with two to spare.
  EXPECT_LE(changes.size(), 40u / 2 + 2) << "at most one update per tick travels";
}

}  // namespace

namespace {

// With LossyDriver on all three peers, only reliable packets arrive. Everything sent unreliably
// during the 30 frames is lost, so the final values and the pose need a reliable copy once they
// stop changing.
TEST(LossyReplicationTest, WithEveryUnreliablePacketLostValuesAndPosesStillSettleOnTheLastOnes) {
  LoopbackSession session;
  // Set in the prepare step because startHost and startClient read the flag when they choose the
  // driver; setting it later would have no effect on this session.
  session.startAll(2, [](Peer& p) { p.lossy = true; });
  Probe& writer = *session.peer(1).probeOwnedBy(1);
  for (int i = 1; i <= 30; ++i) {
    writer.speed.setValue(float(i));
    writer.direction.setValue(Vec3(0, float(i), 0));
    writer.transform().setPosition(Vec3(float(i), 0, 0));
    session.step();
  }
  const auto settled = [&](size_t peer) {
    Probe& copy = *session.peer(peer).probeOwnedBy(1);
    return copy.speed.value() == 30.0f && copy.direction.value() == Vec3(0, 30, 0) &&
           copy.transform().position() == Vec3(30, 0, 0);
  };
  // 120 frames are two simulated seconds, a tighter limit than the default.
  ASSERT_TRUE(session.stepUntil([&] { return settled(0) && settled(2); }, 120));
  // One change, from 0 to 30, shows that the intermediate values really were lost.
  EXPECT_EQ(session.peer(2).probeOwnedBy(1)->speedChanges.size(), 1u) << "only the settling copy got through";
}

}  // namespace

namespace {

TEST(NestedComponentTest, ANetworkedComponentOnADescendantBelongsToTheRootsObject) {
  LoopbackSession session;
  session.startAll(1);
  World& hostWorld = *session.peer(0).world;
  GameObject* root = hostWorld.Instantiate("Nested", Vec3(0), math::kIdentity);
  root->GetComponent<NetworkObject>()->Spawn();
  Probe& hostProbe = *root->GetComponentInChildren<Probe>();
  EXPECT_TRUE(hostProbe.IsOwner()) << "spawned by the server, owned by it";
  // Written right after Spawn() with no step in between, so the client receives 12 as part of the
  // spawn and its handler does not run.
  hostProbe.count.setValue(12);

  const uint64_t id = root->GetComponent<NetworkObject>()->NetworkObjectId();
  Peer& client = session.peer(1);
  ASSERT_TRUE(session.stepUntil([&] {
    // The object is null until the spawn reaches the client, so it is tested before its Probe is
    // read.
    NetworkObject* copy = client.manager->spawnedObject(id);
    return copy && copy->GetComponentInChildren<Probe>()->count.value() == 12;
  }));
  Probe& clientProbe = *client.manager->spawnedObject(id)->GetComponentInChildren<Probe>();
  EXPECT_EQ(clientProbe.NetworkObjectId(), id);
  EXPECT_FALSE(clientProbe.IsOwner());
  EXPECT_TRUE(clientProbe.IsServer() == false && clientProbe.IsClient());
  EXPECT_EQ(clientProbe.countChanges.size(), 0u) << "the value came with the spawn";

  // Despawning on the host must also remove the client's copy from its World, not just from the
  // manager's list.
  root->GetComponent<NetworkObject>()->Despawn();
  ASSERT_TRUE(session.stepUntil([&] { return client.manager->spawnedObject(id) == nullptr; }));
  EXPECT_EQ(client.world->Find("Nested"), nullptr);
}

}  // namespace
