/*
 * Turns messages into packet bytes and back. A packet is one version byte followed by messages
 * laid end to end, each a type byte and its fields. No message length is sent, so the decoder
 * finds the next message only by reading the current one exactly as it was written. encodePacket
 * runs beginPacket and then encodeMessage for each message; decodePacket checks size and version,
 * then has decodeBody read message after message from one shared reader.
 */
#include "engine/net/Wire.h"

#include "engine/net/ByteReader.h"
#include "engine/net/Overloaded.h"
#include "engine/net/ValueCodec.h"

namespace engine::wire {
namespace {

constexpr uint8_t kFlagPlayerObject = 1;
constexpr uint8_t kFlagDestroyWithScene = 2;
// Shares the value 1 with kFlagPlayerObject because it belongs to the flags byte of a different
// message.
constexpr uint8_t kFlagHasScale = 1;

void encodeEntries(ByteWriter& w, const std::vector<ValueEntry>& entries) {
  w.varint(entries.size());
  for (const ValueEntry& e : entries) {
    w.varint(e.behaviour);
    w.varint(e.variable);
    w.u8(static_cast<uint8_t>(kindOf(e.value)));
    std::visit([&](const auto& v) { encodeValue(w, v); }, e.value);
  }
}

// Decodes into a local first, so `out` keeps its old value on failure. Assigning a T then selects
// the matching alternative of the variant, which is what kindOf() later reads.
template <class T>
bool decodeAs(ByteReader& r, Value& out) {
  T v{};
  if (!decodeValue(r, v)) return false;
  out = std::move(v);
  return true;
}

bool decodeEntry(ByteReader& r, ValueEntry& e) {
  uint8_t kind = 0;
  if (!r.varint32(e.behaviour, kMaxIndex) || !r.varint32(e.variable, kMaxIndex) || !r.u8(kind)) return false;
  switch (static_cast<ValueKind>(kind)) {
    case ValueKind::Bool: return decodeAs<bool>(r, e.value);
    case ValueKind::Int32: return decodeAs<int32_t>(r, e.value);
    case ValueKind::Float: return decodeAs<float>(r, e.value);
    case ValueKind::Vec3: return decodeAs<Vec3>(r, e.value);
    case ValueKind::Text29: return decodeAs<FixedString32>(r, e.value);
    case ValueKind::Text509: return decodeAs<FixedString512>(r, e.value);
  }
  // Reached when the kind byte matches no case; the payload's size is then unknown, so reading
  // cannot go on.
  return r.fail();
}

// `minimum` lets a spawn carry no values while a variables message must carry at least one.
// Behaviour, variable, kind and payload each take at least one byte, so with 11 bytes left the
// division gives 2 and a count of 3 is refused.
bool decodeEntries(ByteReader& r, std::vector<ValueEntry>& out, size_t minimum) {
  uint64_t count = 0;
  if (!r.varint(count, kMaxEntries)) return false;
  // An entry takes at least four bytes; a count beyond the input is refused before allocating.
  if (count < minimum || count > r.remaining() / 4) return r.fail();
  out.resize(static_cast<size_t>(count));
  for (ValueEntry& e : out) {
    if (!decodeEntry(r, e)) return false;
  }
  return true;
}

// `out` is assigned only once every field of the message has been read. The chained || keeps the
// reads in wire order and stops at the first failure.
bool decodeBody(ByteReader& r, MessageType type, Message& out) {
  switch (type) {
    case MessageType::Hello: {
      Hello m;
      if (!r.u32(m.magic)) return false;
      out = m;
      return true;
    }
    case MessageType::Welcome: {
      Welcome m;
      if (!r.varint(m.clientId)) return false;
      out = m;
      return true;
    }
    case MessageType::SnapshotComplete:
      out = SnapshotComplete{};
      return true;
    case MessageType::Spawn: {
      Spawn m;
      uint8_t flags = 0;
      if (!r.varint(m.objectId) || !r.text(m.templateName, kMaxTemplateNameBytes) || !r.varint(m.ownerId) ||
          !r.u8(flags) || !r.vec3(m.position) || !r.quat(m.rotation)) {
        return false;
      }
      // Bits without a meaning are refused: flags of 3 set both booleans, while 4 survives the
      // mask and fails the message.
      if (m.templateName.empty() || (flags & ~(kFlagPlayerObject | kFlagDestroyWithScene))) return r.fail();
      m.playerObject = flags & kFlagPlayerObject;
      m.destroyWithScene = flags & kFlagDestroyWithScene;
      if (!decodeEntries(r, m.values, 0)) return false;
      out = std::move(m);
      return true;
    }
    case MessageType::Despawn: {
      Despawn m;
      if (!r.varint(m.objectId)) return false;
      out = m;
      return true;
    }
    case MessageType::Variables: {
      Variables m;
      if (!r.varint(m.objectId) || !r.varint32(m.stamp) || !decodeEntries(r, m.values, 1)) return false;
      out = std::move(m);
      return true;
    }
    case MessageType::Transform: {
      TransformState m;
      uint8_t flags = 0;
      if (!r.varint(m.objectId) || !r.varint32(m.behaviour, kMaxIndex) || !r.varint32(m.stamp) ||
          !r.u8(m.generation) || !r.u8(flags) || !r.vec3(m.position) || !r.quat(m.rotation)) {
        return false;
      }
      if (flags & ~kFlagHasScale) return r.fail();
      m.hasScale = flags & kFlagHasScale;
      // The scale is on the wire only when its flag is set; otherwise m.scale keeps its default.
      if (m.hasScale && !r.vec3(m.scale)) return false;
      out = m;
      return true;
    }
    case MessageType::ServerCall: {
      ServerCallRequest m;
      uint64_t length = 0;
      std::span<const uint8_t> args;
      if (!r.varint(m.objectId) || !r.varint32(m.behaviour, kMaxIndex) || !r.varint32(m.call, kMaxIndex) ||
          !r.varint(length, kMaxCallArgBytes) || !r.bytes(static_cast<size_t>(length), args)) {
        return false;
      }
      // The arguments are copied into the message, which therefore owns them and does not depend
      // on the span.
      m.args.assign(args.begin(), args.end());
      out = std::move(m);
      return true;
    }
  }
  // decodePacket casts the type byte unchecked, so values outside the enum land here.
  return r.fail();
}

const char* typeName(MessageType type) {
  switch (type) {
    case MessageType::Hello: return "hello";
    case MessageType::Welcome: return "welcome";
    case MessageType::SnapshotComplete: return "snapshot end";
    case MessageType::Spawn: return "spawn";
    case MessageType::Despawn: return "despawn";
    case MessageType::Variables: return "variables";
    case MessageType::Transform: return "transform";
    case MessageType::ServerCall: return "server call";
  }
  return "unknown";
}

}  // namespace

// Index 0 maps to kind 1, so the order of Value's alternatives is part of the wire format and must
// match ValueKind.
ValueKind kindOf(const Value& value) { return static_cast<ValueKind>(value.index() + 1); }

void beginPacket(ByteWriter& out) { out.u8(kProtocolVersion); }

// Fields must be written in the order decodeBody reads them; a difference in one message also
// misplaces the messages after it in the packet. The version byte is not written here, so
// beginPacket must come first.
void encodeMessage(ByteWriter& w, const Message& message) {
  std::visit(Overloaded{
                 [&](const Hello& m) {
                   w.u8(static_cast<uint8_t>(MessageType::Hello));
                   w.u32(m.magic);
                 },
                 [&](const Welcome& m) {
                   w.u8(static_cast<uint8_t>(MessageType::Welcome));
                   w.varint(m.clientId);
                 },
                 [&](const SnapshotComplete&) { w.u8(static_cast<uint8_t>(MessageType::SnapshotComplete)); },
                 [&](const Spawn& m) {
                   w.u8(static_cast<uint8_t>(MessageType::Spawn));
                   w.varint(m.objectId);
                   w.text(m.templateName);
                   w.varint(m.ownerId);
                   w.u8(static_cast<uint8_t>((m.playerObject ? kFlagPlayerObject : 0) |
                                             (m.destroyWithScene ? kFlagDestroyWithScene : 0)));
                   w.vec3(m.position);
                   w.quat(m.rotation);
                   encodeEntries(w, m.values);
                 },
                 [&](const Despawn& m) {
                   w.u8(static_cast<uint8_t>(MessageType::Despawn));
                   w.varint(m.objectId);
                 },
                 [&](const Variables& m) {
                   w.u8(static_cast<uint8_t>(MessageType::Variables));
                   w.varint(m.objectId);
                   w.varint(m.stamp);
                   encodeEntries(w, m.values);
                 },
                 [&](const TransformState& m) {
                   w.u8(static_cast<uint8_t>(MessageType::Transform));
                   w.varint(m.objectId);
                   w.varint(m.behaviour);
                   w.varint(m.stamp);
                   w.u8(m.generation);
                   w.u8(m.hasScale ? kFlagHasScale : 0);
                   w.vec3(m.position);
                   w.quat(m.rotation);
                   if (m.hasScale) w.vec3(m.scale);
                 },
                 [&](const ServerCallRequest& m) {
                   w.u8(static_cast<uint8_t>(MessageType::ServerCall));
                   w.varint(m.objectId);
                   w.varint(m.behaviour);
                   w.varint(m.call);
                   w.varint(m.args.size());
                   w.bytes(m.args);
                 },
             },
             message);
}

// An empty span yields the version byte alone, which decodePacket refuses as a packet without
// messages.
std::vector<uint8_t> encodePacket(std::span<const Message> messages) {
  ByteWriter w;
  beginPacket(w);
  for (const Message& m : messages) encodeMessage(w, m);
  return w.take();
}

// Succeeds for the whole packet or not at all: `out` is emptied at the start and again after a
// malformed message, so messages decoded before the bad one are not handed on. `error` is written
// only on failure.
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
  if (version != kProtocolVersion) {
    error = "protocol version " + std::to_string(version) + " (expected " + std::to_string(kProtocolVersion) + ")";
    return false;
  }
  if (r.atEnd()) {
    error = "packet without messages";
    return false;
  }
  while (!r.atEnd()) {
    uint8_t type = 0;
    // The result can be ignored because atEnd() was just false, so a byte is there. Reading it
    // also makes each pass consume input, which ends the loop.
    r.u8(type);
    Message message;
    if (!decodeBody(r, static_cast<MessageType>(type), message)) {
      error = std::string("malformed ") + typeName(static_cast<MessageType>(type)) + " message (type " +
              std::to_string(type) + ")";
      out.clear();
      return false;
    }
    out.push_back(std::move(message));
  }
  return true;
}

}  // namespace engine::wire
