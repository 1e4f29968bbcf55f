/*
 * Turns protocol messages into packet bytes and back from a single description of each body. The
 * `fields` overloads are written over a stream S: WireWriter appends, WireMeasure counts and
 * WireReader fills the message, with `kReads<S>` marking the places where reading has to differ.
 * Encoding reaches them through `message`, while decodePacket first picks the alternative from the
 * type byte and then calls the same overloads. A failed step returns false and ends the && chain
 * it stands in.
 */
#include "engine/net/wire/Wire.h"

#include <array>
#include <iterator>
#include <utility>

#include "engine/bytes/ByteReader.h"
#include "engine/net/wire/ValueCodec.h"
#include "engine/net/wire/WireStream.h"

namespace engine::wire {
namespace {

// M is the message type, const when writing or measuring.
template <class M, class T>
concept Is = std::is_same_v<std::remove_const_t<M>, T>;

// Calls f with alternative `index` of `out`, default-constructed; false for an index out of range.
template <class Variant, class F>
bool withAlternative(size_t index, Variant& out, F&& f) {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    // The fold stops at the matching index, whatever f returned. With no match `ok` stays false
    // and `out` is left as it was.
    bool ok = false;
    (void)((index == I && (ok = f(out.template emplace<I>()), true)) || ...);
    return ok;
  }(std::make_index_sequence<std::variant_size_v<Variant>>());
}

// kind:u8 payload
template <class S, class V>
bool value(S& s, V& v) {
  if constexpr (kReads<S>) {
    uint8_t kind = 0;
    if (!s.u8(kind)) return false;
    // Kind 0 wraps to the largest size_t here, so it is refused like any other unknown kind.
    return s.check(withAlternative(size_t(kind) - 1, v, [&](auto& alternative) { return valueField(s, alternative); }));
  } else {
    return s.u8(static_cast<uint8_t>(kindOf(v))) && std::visit([&](auto& a) { return valueField(s, a); }, v);
  }
}

// count:varint (behaviour:varint variable:varint kind:u8 payload)*
template <class S, class V>
bool entries(S& s, V& list, size_t minimum) {
  // An entry takes at least four bytes.
  return sequence(s, list, kMaxEntries, 4,
                  [&](auto& e) {
                    return s.varint(e.behaviour, kMaxIndex) && s.varint(e.variable, kMaxIndex) && value(s, e.value);
                  }) &&
         s.check(list.size() >= minimum);
}

template <class S, Is<Hello> M>
bool fields(S& s, M& m) {
  // The number is only carried; it is not compared with kHelloMagic here.
  return s.u32(m.magic);
}

template <class S, Is<Welcome> M>
bool fields(S& s, M& m) {
  return s.varint(m.clientId);
}

template <class S, Is<SnapshotComplete> M>
bool fields(S&, M&) {
  return true;
}

template <class S, Is<Spawn> M>
bool fields(S& s, M& m) {
  // The order of the two flag pointers sets their bits, so swapping them changes the protocol.
  return s.varint(m.objectId) && s.text(m.templateName, kMaxTemplateNameBytes) && s.check(!m.templateName.empty()) &&
         s.varint(m.ownerId) && s.flags(std::array{&m.playerObject, &m.destroyWithScene}) && s.vec3(m.position) &&
         s.quat(m.rotation) && entries(s, m.values, 0);
}

template <class S, Is<Despawn> M>
bool fields(S& s, M& m) {
  return s.varint(m.objectId);
}

constexpr uint32_t kPartValues = 1u << 4;
constexpr uint32_t kPartExact = 1u << 8;
constexpr uint32_t kQuantisedParts = 0x0F;  // the axes and the rotation
// Bits 0 to 8; as the upper bound when reading, it refuses a head with unknown bits.
constexpr uint32_t kAllParts = 0x1FF;

// Reading: engages each optional of the pose whose bit is set in `head`.
// Writing: sets the bit of each one present.
template <class S, class P>
void partsHead(S&, P& p, uint32_t& head) {
  // Reading must engage the optionals before any payload is read, because the shared code in
  // `fields` looks only at which ones are present. Bit 4 is absent below since values belong to
  // the record, not the pose.
  const auto bit = [&](auto& part, int i) {
    if constexpr (kReads<S>) {
      if (head & (1u << i)) part.emplace();
    } else if (part) {
      head |= 1u << i;
    }
  };
  for (int i = 0; i < 3; ++i) bit(p.position[size_t(i)], i);
  bit(p.rotation, 3);
  bit(p.generation, 5);
  bit(p.behaviour, 6);
  bit(p.scale, 7);
  bit(p.exact, 8);
}

template <class S, Is<ObjectState> M>
bool fields(S& s, M& m) {
  uint32_t head = 0;
  if constexpr (kReads<S>) {
    if (!s.varint(m.objectId) || !s.varint(head, kAllParts) || !s.check(head != 0)) return false;
    // Exact floats replace the axes and rotation, so 0x101 is refused while 0x180 (exact and
    // scale) passes. Records to be written must keep to this too.
    if (!s.check(!(head & kPartExact) || !(head & kQuantisedParts))) return false;
    // A head of 0x10 means values only, and the pose stays absent.
    if (head & ~kPartValues) m.pose.emplace();
    if (m.pose) partsHead(s, *m.pose, head);
  } else {
    // The head precedes the parts, so it is gathered first: an x axis, a rotation and some values
    // give 1 + 8 + 16 = 25.
    if (m.pose) partsHead(s, *m.pose, head);
    if (!m.values.empty()) head |= kPartValues;
    if (!s.varint(m.objectId) || !s.varint(head)) return false;
  }
  if (m.pose) {
    auto& p = *m.pose;
    // Payload order is not bit order: behaviour (bit 6) travels before generation (bit 5).
    if ((p.behaviour && !s.varint(*p.behaviour, kMaxIndex)) || (p.generation && !s.u8(*p.generation))) return false;
    if (p.exact && !(s.vec3(p.exact->position) && s.quat(p.exact->rotation))) return false;
    for (auto& axis : p.position) {
      if (axis && !s.zigzag(*axis)) return false;
    }
    if ((p.rotation && !s.u32(*p.rotation)) || (p.scale && !s.vec3(*p.scale))) return false;
  }
  // The values bit promises at least one entry; a set bit with a count of 0 is refused, which
  // keeps one encoding per record.
  return !(head & kPartValues) || entries(s, m.values, 1);
}

// A State's records in place, for writing.
struct StateView {
  uint32_t stamp;
  // Borrowed, so the records must outlive the view. The member names match those of State because
  // one `fields` overload serves both.
  std::span<const ObjectState> objects;
};

template <class S, class M>
  requires Is<M, State> || Is<M, StateView>
bool fields(S& s, M& m) {
  // A record takes at least two bytes.
  return s.varint(m.stamp) &&
         sequence(s, m.objects, kMaxEntries, 2, [&](auto& record) { return fields(s, record); }) &&
         s.check(!m.objects.empty());
}

template <class S, Is<ServerCallRequest> M>
bool fields(S& s, M& m) {
  // The arguments stay opaque bytes here; only their length is limited.
  return s.varint(m.objectId) && s.varint(m.behaviour, kMaxIndex) && s.varint(m.call, kMaxIndex) &&
         s.blob(m.args, kMaxCallArgBytes);
}

// type:u8 body
template <class S>
bool message(S& s, const Message& m) {
  // Takes a const Message, so it serves writing and measuring only.
  return s.u8(static_cast<uint8_t>(m.index() + 1)) && std::visit([&](const auto& body) { return fields(s, body); }, m);
}

constexpr const char* kTypeNames[] = {"hello", "welcome", "snapshot end", "spawn", "despawn", "state", "server call"};
// The names are indexed by type byte minus one. A new message needs its place in Message,
// MessageType and this table to agree.
static_assert(std::size(kTypeNames) == std::variant_size_v<Message>);
static_assert(std::is_same_v<std::variant_alternative_t<size_t(MessageType::ServerCall) - 1, Message>, ServerCallRequest>);
static_assert(std::is_same_v<std::variant_alternative_t<size_t(MessageType::State) - 1, Message>, State>);

const char* typeName(uint8_t type) {
  return type >= 1 && type <= std::size(kTypeNames) ? kTypeNames[type - 1] : "unknown";
}

}  // namespace

ValueKind kindOf(const Value& value) { return static_cast<ValueKind>(value.index() + 1); }

void beginPacket(ByteWriter& out) { out.u8(kProtocolVersion); }

void encodeMessage(ByteWriter& out, const Message& m) {
  WireWriter s(out);
  message(s, m);
}

void encodeState(ByteWriter& out, uint32_t stamp, std::span<const ObjectState> records) {
  WireWriter s(out);
  const StateView view{stamp, records};
  // StateView is no alternative of Message, so the type byte is written by hand.
  s.u8(static_cast<uint8_t>(MessageType::State));
  fields(s, view);
}

size_t encodedSize(const Message& m) {
  WireMeasure s;
  message(s, m);
  return s.bytes();
}

size_t encodedSize(const ObjectState& record) {
  // Covers the record alone, without the State's type byte, stamp or count. Object 5 with only a
  // rotation takes 1 + 1 + 4 = 6 bytes.
  WireMeasure s;
  fields(s, record);
  return s.bytes();
}

std::vector<uint8_t> encodePacket(std::span<const Message> messages) {
  ByteWriter w;
  // With no messages the packet is just this version byte, which decodePacket refuses. The total
  // size is not checked here, and decodePacket refuses more than kMaxPacketBytes.
  beginPacket(w);
  for (const Message& m : messages) encodeMessage(w, m);
  return w.take();
}

bool decodePacket(std::span<const uint8_t> packet, std::vector<Message>& out, std::string& error) {
  out.clear();
  if (packet.size() > kMaxPacketBytes) {
    error = "packet of " + std::to_string(packet.size()) + " bytes is over the limit";
    return false;
  }
  ByteReader r(packet);
  uint8_t version = 0;
  if (!r.u8(version)) {
    error = "empty packet";
    return false;
  }
  // Checked before any message, since the layout of what follows depends on the version.
  if (version != kProtocolVersion) {
    error = "protocol version " + std::to_string(version) + " (expected " + std::to_string(kProtocolVersion) + ")";
    return false;
  }
  if (r.atEnd()) {
    error = "packet without messages";
    return false;
  }
  WireReader s(r);
  while (!r.atEnd()) {
    uint8_t type = 0;
    // The loop condition guarantees this byte. Reading it also means every pass consumes input, so
    // the loop ends.
    r.u8(type);
    Message message;
    // Type 0 wraps as a kind of 0 does. Unknown types and bad bodies both end here, for example
    // "malformed unknown message (type 9)".
    if (!withAlternative(size_t(type) - 1, message, [&](auto& body) { return fields(s, body); })) {
      error = std::string("malformed ") + typeName(type) + " message (type " + std::to_string(type) + ")";
      // Messages decoded earlier in the packet are dropped too, so a caller never gets part of
      // one.
      out.clear();
      return false;
    }
    out.push_back(std::move(message));
  }
  return true;
}

}  // namespace engine::wire
