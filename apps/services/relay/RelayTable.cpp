/*
 * Holds the relay's allocations and decides who may join, bind and send. byId_ owns the records,
 * while byCode_, byOwner_ and byAddress_ are indexes that must lose their entries before a record
 * goes. create() and join() hand out slots and keys, bind() ties a slot to an address, and
 * route(), touch(), leave() and kick() first pass through sender(). Expiry is applied by live() on
 * lookup and by sweep() for the rest. One mutex guards it all, and messages to peers are queued
 * for takeNotices().
 */
#include "apps/services/relay/RelayTable.h"

#include <algorithm>

#include "apps/services/Hex.h"
#include "apps/services/relay/JoinCode.h"
#include "apps/services/ServiceError.h"

namespace services {

namespace {

using engine::relay::RelayKeys;
using engine::relay::RelayMessage;
using engine::relay::RelayWire;
using engine::relay::SocketAddress;

template <size_t N>
std::array<uint8_t, N> randomBytes() {
  std::array<uint8_t, N> out{};
  RelayKeys::random(out);
  return out;
}

std::string hexOf(const AllocationId& id) { return Hex::encode(id.data(), id.size()); }

}  // namespace

RelayTable::RelayTable(const ServerClock& clock, ServerLog& log, RelaySettings settings)
    : clock_(clock), log_(log), settings_(std::move(settings)) {}

// ---------------------------------------------------------------- control plane

AllocationGrant RelayTable::create(const std::string& playerId, int64_t maxConnections) {
  if (maxConnections < 1 || maxConnections > kMaxConnections) {
    throw ServiceError::invalidArgument("An allocation is for 1 to 100 connections.");
  }
  std::lock_guard lock(mutex_);
  const int64_t now = clock_.nowMs();
  // The player's expired allocations end first, so they do not count.
  if (auto owned = byOwner_.find(playerId); owned != byOwner_.end()) {
    // Copied because live() may end an allocation, which erases its id from this set and can
    // remove the owner's whole entry.
    const std::vector<std::string> ids(owned->second.begin(), owned->second.end());
    for (const auto& id : ids) live(id, now);
  }
  // Looked up afresh, as the calls to live() may have erased the entry found above.
  if (auto owned = byOwner_.find(playerId);
      owned != byOwner_.end() && owned->second.size() >= static_cast<size_t>(settings_.maxAllocationsPerPlayer)) {
    throw ServiceError::tooManyAllocations();
  }

  auto record = std::make_unique<RelayRecord>();
  // Ids and codes are drawn again until they are unused, so a chance collision cannot overwrite
  // another allocation's index entry.
  do {
    record->id = randomBytes<engine::relay::kIdBytes>();
    record->idText = hexOf(record->id);
  } while (byId_.count(record->idText));
  do {
    record->joinCode = JoinCode::generate();
  } while (byCode_.count(record->joinCode));
  record->owner = playerId;
  // Must be set before newSlot(), which derives the host's bind key from it.
  record->key = randomBytes<engine::relay::kKeyBytes>();
  record->maxConnections = static_cast<int>(maxConnections);
  record->createdMs = now;
  record->host = newSlot(*record, engine::relay::kHostIndex, playerId, now);

  AllocationGrant grant{record->idText, record->host.connection, record->key, record->maxConnections};
  // The raw pointer stays good after the move into byId_ below: moving a unique_ptr does not move
  // the record it owns.
  byCode_[record->joinCode] = record.get();
  byOwner_[playerId].insert(record->idText);
  log_.info("relayAllocationCreated",
            {{"allocation", record->idText}, {"player", playerId}, {"maxConnections", record->maxConnections}});
  byId_.emplace(record->idText, std::move(record));
  return grant;
}

std::string RelayTable::joinCode(const std::string& playerId, const std::string& allocationId) {
  // An id has two hex digits per byte; text of any other form gets the same answer as an unknown
  // id.
  if (!Hex::isLowercaseHex(allocationId, 2 * engine::relay::kIdBytes)) throw ServiceError::allocationNotFound();
  std::lock_guard lock(mutex_);
  RelayRecord* record = live(allocationId, clock_.nowMs());
  // Another player's allocation is as good as none.
  if (!record || record->owner != playerId) throw ServiceError::allocationNotFound();
  return record->joinCode;
}

JoinGrant RelayTable::join(const std::string& playerId, const std::string& code) {
  if (!JoinCode::isWellFormed(code)) throw ServiceError::joinCodeNotFound();
  std::lock_guard lock(mutex_);
  const int64_t now = clock_.nowMs();
  auto found = byCode_.find(code);
  // live() may end the allocation and erase its code, so `found` must not be used after this.
  RelayRecord* record = found == byCode_.end() ? nullptr : live(found->second->idText, now);
  if (!record) throw ServiceError::joinCodeNotFound();
  // Done before slots are looked at, so a timed-out client neither takes up room nor gets its old
  // slot back.
  pruneClients(*record, now);
  // One slot per player: the host has its own and takes no client slot.
  if (record->owner == playerId) throw ServiceError::allocationFull();
  // The slot stores only its bind key, so the slot key is derived again for each grant.
  const auto grantOf = [&](const RelaySlot& slot) {
    return JoinGrant{record->idText, slot.connection, record->host.connection,
                     RelayKeys::slotKey(record->key, slot.index)};
  };
  // One client slot per player: joining again (after a restart, say) hands
  // back the one it has, which only it can bind.
  for (auto& [index, client] : record->clients) {
    if (client.player != playerId) continue;
    // Gives an unbound slot its full time again. With the default 60 s, a player who joins at 0 s
    // and again at 50 s has until 110 s to bind.
    if (!client.bound) client.createdMs = now;
    return grantOf(client);
  }
  if (record->clients.size() >= static_cast<size_t>(record->maxConnections)) throw ServiceError::allocationFull();

  // Taken only after the capacity check. As the number is not reused, a late Kick for a departed
  // client cannot hit a newcomer.
  const uint32_t index = record->nextIndex++;
  const RelaySlot& slot = record->clients.emplace(index, newSlot(*record, index, playerId, now)).first->second;
  log_.info("relayClientJoined", {{"allocation", record->idText}, {"player", playerId}, {"index", index}});
  return grantOf(slot);
}

RelaySlot RelayTable::newSlot(const RelayRecord& record, uint32_t index, const std::string& player,
                              int64_t nowMs) const {
  RelaySlot slot;
  slot.index = index;
  slot.player = player;
  slot.connection = randomBytes<engine::relay::kIdBytes>();
  Key slotKey = RelayKeys::slotKey(record.key, index);
  slot.bindKey = RelayKeys::derive(slotKey, engine::relay::KeyPurpose::Bind);
  // The slot key is needed only to derive the bind key, so the local copy is cleared at once.
  RelayKeys::wipe(slotKey);
  slot.createdMs = nowMs;
  return slot;
}

// ---------------------------------------------------------------- data plane

RelayTable::BindOutcome RelayTable::bind(const engine::relay::RelayDatagram& bind, const SocketAddress& from,
                                         std::vector<uint8_t>& ack) {
  std::lock_guard lock(mutex_);
  const int64_t now = clock_.nowMs();
  RelayRecord* record = live(hexOf(bind.allocation), now);
  if (!record) return BindOutcome::Refused;
  RelaySlot* slot = nullptr;
  // The slot is found by its connection data and not by address, so a peer whose address changed
  // can bind again.
  if (record->host.connection == bind.connection) {
    slot = &record->host;
  } else {
    for (auto& [index, client] : record->clients) {
      if (client.connection == bind.connection) slot = &client;
    }
  }
  // The MAC is checked before the counter is stored; otherwise a forged bind with a high counter
  // could lock out the real holder.
  if (!slot || !RelayWire::bindIsAuthentic(bind, slot->bindKey)) return BindOutcome::Refused;
  // Counters must rise strictly: after 5 was accepted, 4 and 5 are replays and 6 passes. As
  // lastCounter starts at 0, a first bind needs at least 1.
  if (bind.counter <= slot->lastCounter) return BindOutcome::Replayed;

  slot->lastCounter = bind.counter;
  // A retry of the same start keeps the hop (its sequences and replay
  // window); a new start gets a new hop key.
  if (!slot->hop.active() || slot->hop.session() != bind.session) {
    // The cipher is settled only when a hop is made; a retried bind gets the existing hop's cipher
    // back in its ack.
    const auto cipher = engine::relay::RelayKeys::agreedAead(static_cast<uint8_t>(bind.hopCipher),
                                                             engine::relay::RelayKeys::fastestAead());
    slot->hop = engine::relay::RelayHop(slot->bindKey, bind.session, engine::relay::HopSide::Relay, cipher);
  }
  // A slot that moved gives up its old address here, while slot->address still holds it.
  if (slot->bound && !(slot->address == from)) byAddress_.erase(slot->address);
  // One address is one slot: a slot that had this address loses it.
  if (auto other = byAddress_.find(from); other != byAddress_.end()) {
    if (RelaySlot* previous = slotAt(*other->second.record, other->second.index); previous && previous != slot) {
      previous->bound = false;
    }
  }
  // Read before the fields below change. A lastSeenMs of 0 means the slot was never bound, so
  // rebinding is not logged again.
  const bool first = !slot->bound && slot->lastSeenMs == 0;
  slot->bound = true;
  slot->address = from;
  slot->lastSeenMs = now;
  byAddress_[from] = {record, slot->index};
  ack = RelayWire::bindAck(slot->index, bind.counter, record->id, slot->connection, slot->bindKey,
                           slot->hop.cipher());
  if (first) log_.info("relayBound", {{"allocation", record->idText}, {"index", slot->index}});
  return BindOutcome::Accepted;
}

// The common gate for datagrams from bound peers; the caller holds mutex_. `refusal` is set ahead
// of each check and means something only when the result is null. The returned pointer leads into
// byAddress_ and lasts only as long as that entry.
const RelayTable::SlotRef* RelayTable::sender(const engine::relay::RelayDatagram& datagram, const SocketAddress& from,
                                              Outcome& refusal) {
  refusal = Outcome::Foreign;
  auto it = byAddress_.find(from);
  if (it == byAddress_.end()) return nullptr;
  RelaySlot* slot = slotAt(*it->second.record, it->second.index);
  if (!slot || !slot->bound) return nullptr;
  // The address alone proves nothing: it can be spoofed.
  refusal = Outcome::Unauthentic;
  if (!slot->hop.admit(datagram)) return nullptr;
  // Comes after admit(), so a datagram with a spoofed address cannot keep a slot alive.
  slot->lastSeenMs = clock_.nowMs();
  return &it->second;
}

RelayTable::Outcome RelayTable::route(const engine::relay::RelayDatagram& data, const SocketAddress& from,
                                      SocketAddress& to, uint32_t& source) {
  std::lock_guard lock(mutex_);
  Outcome refusal{};
  const SlotRef* ref = sender(data, from, refusal);
  if (!ref) return refusal;
  RelayRecord& record = *ref->record;
  // The host reaches its clients; a client reaches its host only.
  const uint32_t destination = data.peer;
  const bool fromHost = ref->index == engine::relay::kHostIndex;
  // Exactly one end must be the host. Client 2 to client 3 compares false with false and the host
  // to itself true with true, so both are refused; client 2 to index 0 goes on.
  if (fromHost == (destination == engine::relay::kHostIndex)) return Outcome::NoRoute;
  const RelaySlot* target = slotAt(record, destination);
  if (!target || !target->bound) return Outcome::NoRoute;
  to = target->address;
  source = ref->index;
  return Outcome::Done;
}

RelayTable::Outcome RelayTable::touch(const engine::relay::RelayDatagram& ping, const SocketAddress& from) {
  std::lock_guard lock(mutex_);
  Outcome refusal{};
  // sender() has already refreshed lastSeenMs, which is all a Ping is for.
  return sender(ping, from, refusal) ? Outcome::Done : refusal;
}

RelayTable::Outcome RelayTable::leave(const engine::relay::RelayDatagram& leave, const SocketAddress& from) {
  std::lock_guard lock(mutex_);
  Outcome refusal{};
  const SlotRef* ref = sender(leave, from, refusal);
  if (!ref) return refusal;
  // Both branches erase the byAddress_ entry that ref points to, so ref must not be used after
  // them.
  if (ref->index == engine::relay::kHostIndex) {
    end(*ref->record, "hostLeft");
  } else {
    dropClient(*ref->record, ref->index, true, false, "clientLeft");
  }
  return Outcome::Done;
}

RelayTable::Outcome RelayTable::kick(const engine::relay::RelayDatagram& kick, const SocketAddress& from) {
  std::lock_guard lock(mutex_);
  Outcome refusal{};
  const SlotRef* ref = sender(kick, from, refusal);
  if (!ref) return refusal;
  RelayRecord& record = *ref->record;
  const uint32_t index = kick.peer;
  // Only the host may kick, and it cannot kick itself, since index 0 is not among the clients.
  if (ref->index != engine::relay::kHostIndex || !record.clients.count(index)) return Outcome::NoRoute;
  dropClient(record, index, false, true, "kicked");
  return Outcome::Done;
}

// ---------------------------------------------------------------- lifetime

bool RelayTable::expired(const RelayRecord& record, int64_t nowMs) const {
  // An unbound host is timed from creation, a bound one from its last accepted datagram. With the
  // defaults, a host last seen at 5,000 ms expires at 15,000 ms.
  if (!record.host.bound) return nowMs - record.createdMs >= settings_.unboundTimeout.count();
  return nowMs - record.host.lastSeenMs >= settings_.keepAliveTimeout.count();
}

// Returns the record only if it has not expired; otherwise ends it, so pointers to that record are
// invalid after a null result. The caller holds mutex_.
RelayRecord* RelayTable::live(const std::string& idText, int64_t nowMs) {
  auto it = byId_.find(idText);
  if (it == byId_.end()) return nullptr;
  if (!expired(*it->second, nowMs)) return it->second.get();
  end(*it->second, it->second->host.bound ? "hostTimedOut" : "neverBound");
  return nullptr;
}

void RelayTable::notify(RelaySlot& slot, RelayMessage type, uint32_t peer) {
  if (!slot.bound) return;
  // The datagram is built now, with the slot's hop, because callers may erase the slot before the
  // notice is sent.
  notices_.push_back({slot.address, type == RelayMessage::PeerLeft ? RelayWire::peerSignal(type, peer, slot.hop)
                                                                   : RelayWire::signal(type, slot.hop)});
}

void RelayTable::end(RelayRecord& record, const char* reason) {
  // Each client is notified while its slot still exists; the records themselves go last.
  for (auto& [index, client] : record.clients) {
    notify(client, RelayMessage::Closed);
    if (client.bound) byAddress_.erase(client.address);
  }
  if (record.host.bound) {
    // A host that timed out may still be there (behind a changed address, say).
    if (std::string_view(reason) != "hostLeft") notify(record.host, RelayMessage::Closed);
    byAddress_.erase(record.host.address);
  }
  byCode_.erase(record.joinCode);
  if (auto owned = byOwner_.find(record.owner); owned != byOwner_.end()) {
    owned->second.erase(record.idText);
    if (owned->second.empty()) byOwner_.erase(owned);
  }
  log_.info("relayAllocationEnded", {{"allocation", record.idText}, {"reason", reason}});
  // Copied because erasing the entry destroys the record, and the key must not live inside what is
  // being destroyed.
  const std::string id = record.idText;
  byId_.erase(id);
}

void RelayTable::dropClient(RelayRecord& record, uint32_t index, bool tellHost, bool tellClient, const char* reason) {
  auto it = record.clients.find(index);
  if (it == record.clients.end()) return;
  RelaySlot& client = it->second;
  if (tellClient) notify(client, RelayMessage::Closed);
  // The host hears only of clients that were bound; one that never bound disappears with just a
  // log line.
  if (tellHost && client.bound) notify(record.host, RelayMessage::PeerLeft, index);
  if (client.bound) byAddress_.erase(client.address);
  log_.info("relayClientEnded", {{"allocation", record.idText}, {"index", index}, {"reason", reason}});
  record.clients.erase(it);
}

void RelayTable::pruneClients(RelayRecord& record, int64_t nowMs) {
  // Gathered first because dropClient() erases from the map being walked.
  std::vector<std::pair<uint32_t, bool>> due;  // index, bound
  for (const auto& [index, client] : record.clients) {
    // The later time counts, so a slot that lost its address is timed from when it was last seen,
    // and one joined again from that join.
    const int64_t since = std::max(client.createdMs, client.lastSeenMs);
    if (!client.bound && nowMs - since >= settings_.unboundTimeout.count()) {
      due.emplace_back(index, false);
    } else if (client.bound && nowMs - client.lastSeenMs >= settings_.keepAliveTimeout.count()) {
      due.emplace_back(index, true);
    }
  }
  for (const auto& [index, bound] : due) {
    dropClient(record, index, bound, bound, bound ? "clientTimedOut" : "neverBound");
  }
}

void RelayTable::sweep() {
  std::lock_guard lock(mutex_);
  const int64_t now = clock_.nowMs();
  std::vector<std::string> ids;
  ids.reserve(byId_.size());
  // Copied because live() may erase entries from byId_ during the pass.
  for (const auto& [id, record] : byId_) ids.push_back(id);
  for (const auto& id : ids) {
    if (RelayRecord* record = live(id, now)) pruneClients(*record, now);
  }
}

std::vector<RelayNotice> RelayTable::takeNotices() {
  std::lock_guard lock(mutex_);
  // Leaves an empty list behind, so each notice is handed out once.
  return std::exchange(notices_, {});
}

std::size_t RelayTable::allocationCount() const {
  std::lock_guard lock(mutex_);
  return byId_.size();
}

// Gives null for a client that has gone. The pointer may be used only while mutex_ is held and the
// slot exists.
RelaySlot* RelayTable::slotAt(RelayRecord& record, uint32_t index) {
  if (index == engine::relay::kHostIndex) return &record.host;
  auto it = record.clients.find(index);
  return it == record.clients.end() ? nullptr : &it->second;
}

}  // namespace services
