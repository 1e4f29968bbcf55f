#pragma once
// The framework's binary protocol (version 2).
//
//   packet  := version:u8 message+
//   message := type:u8 body
//
//   Hello            C->S  magic:u32
//   Welcome          S->C  clientId:varint
//   SnapshotComplete S->C  (empty) ends the objects a new client gets first
//   Spawn            S->C  objectId:varint template:text ownerId:varint
//                          flags:u8 (1 player object, 2 destroy with scene)
//                          position:vec3 rotation:quat count:varint entry*
//   Despawn          S->C  objectId:varint
//   State            both  stamp:varint count:varint record*
//   ServerCall       C->S  objectId:varint behaviour:varint call:varint
//                          args:text-like (varint length + bytes)
//
//   entry  := behaviour:varint variable:varint kind:u8 payload (ValueCodec)
//   record := objectId:varint parts:varint [behaviour:varint] [generation:u8]
//             [position:vec3 rotation:quat] | ([x:zigzag] [y:zigzag]
//             [z:zigzag] [rotation:u32]) [scale:vec3] [count:varint entry+]
//   parts  := bits 0-2 the position axes, 3 rotation, 4 values,
//             5 generation, 6 behaviour, 7 scale, 8 exact (floats in place
//             of the quantised axes and rotation, whose bits are then 0);
//             not 0
//
// A State holds one tick's changes of one sender for one peer and delivery:
// per object its changed values and the parts of its pose that changed (see
// PoseChanges); the parts left out are as the receiver last had them. A pose
// without `behaviour` is that of the object's first NetworkTransform. The
// reliable poses (a teleport, the pose at rest) are exact.
// Position axes are in millimetres and the rotation is smallest-three (see
// PoseQuantizer).
//
// `behaviour` indexes the object's networked components in hierarchy order,
// `variable` and `call` their registration order. `stamp` is the sender's
// network tick; receivers drop what is not newer than what they applied.
// `generation` counts the owner's teleports.
//
// Deliveries: welcome, snapshot end, spawns, despawns, server calls, bool,
// int and text values, teleports and the settling copy of a value or pose
// that stopped changing go reliable-ordered; floats, vectors and poses that
// change at every tick go unreliable-sequenced (a newer one replaces a lost
// one).
//
// Every value has one encoding (shortest varints, bools 0 or 1, no unknown
// flag bits), so a packet that decodes re-encodes to the same bytes.
// Decoding is all or nothing per packet: any malformed message (unknown
// type, truncated body, out-of-range index or count, non-finite float,
// invalid or oversized text, bad flags, bytes left that form no message)
// drops the packet.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/bytes/ByteWriter.h"
#include "engine/math/Math.h"
#include "engine/net/wire/FixedText.h"

namespace engine::wire {

inline constexpr uint8_t kProtocolVersion = 2;
inline constexpr uint32_t kHelloMagic = 0x5444524E;  // "NRDT"
inline constexpr size_t kMaxPacketBytes = 256 * 1024;
inline constexpr size_t kMaxTemplateNameBytes = 128;
inline constexpr size_t kMaxEntries = 1024;
inline constexpr uint32_t kMaxIndex = 255;  // behaviours per object, values and calls per behaviour
inline constexpr size_t kMaxCallArgBytes = 4096;

enum class MessageType : uint8_t {
  Hello = 1,
  Welcome = 2,
  SnapshotComplete = 3,
  Spawn = 4,
  Despawn = 5,
  State = 6,
  ServerCall = 7,
};

// The value kinds: the alternatives of Value, in wire order. A value's kind
// byte is its alternative's position plus one; ValueKind names those bytes.
using Value = std::variant<bool, int32_t, float, Vec3, FixedString32, FixedString512>;
enum class ValueKind : uint8_t { Bool = 1, Int32 = 2, Float = 3, Vec3 = 4, Text29 = 5, Text509 = 6 };

template <class T>
constexpr size_t valueIndex() {
  return []<class... A>(std::variant<A...>*) {
    constexpr bool match[] = {std::is_same_v<T, A>...};
    for (size_t i = 0; i < sizeof...(A); ++i) {
      if (match[i]) return i;
    }
    return sizeof...(A);
  }(static_cast<Value*>(nullptr));
}
// Whether T is one of the value kinds.
template <class T>
inline constexpr bool kIsValueType = valueIndex<T>() < std::variant_size_v<Value>;
template <class T>
constexpr ValueKind kindFor() {
  static_assert(kIsValueType<T>, "not a value kind");
  return static_cast<ValueKind>(valueIndex<T>() + 1);
}
static_assert(kindFor<bool>() == ValueKind::Bool && kindFor<int32_t>() == ValueKind::Int32 &&
              kindFor<float>() == ValueKind::Float && kindFor<Vec3>() == ValueKind::Vec3 &&
              kindFor<FixedString32>() == ValueKind::Text29 && kindFor<FixedString512>() == ValueKind::Text509);
ValueKind kindOf(const Value& value);

struct ValueEntry {
  uint32_t behaviour = 0;
  uint32_t variable = 0;
  Value value;
  friend bool operator==(const ValueEntry&, const ValueEntry&) = default;
};

struct Hello {
  uint32_t magic = kHelloMagic;
  friend bool operator==(const Hello&, const Hello&) = default;
};
struct Welcome {
  uint64_t clientId = 0;
  friend bool operator==(const Welcome&, const Welcome&) = default;
};
struct SnapshotComplete {
  friend bool operator==(const SnapshotComplete&, const SnapshotComplete&) = default;
};
struct Spawn {
  uint64_t objectId = 0;
  std::string templateName;
  uint64_t ownerId = 0;
  bool playerObject = false;
  bool destroyWithScene = false;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  std::vector<ValueEntry> values;
  friend bool operator==(const Spawn&, const Spawn&) = default;
};
struct Despawn {
  uint64_t objectId = 0;
  friend bool operator==(const Despawn&, const Despawn&) = default;
};
// A pose's position and rotation as floats.
struct ExactPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  friend bool operator==(const ExactPose&, const ExactPose&) = default;
};
// The parts of a pose that a record carries.
struct PoseParts {
  std::optional<uint32_t> behaviour;  // absent: the object's first NetworkTransform
  std::optional<uint8_t> generation;
  std::optional<ExactPose> exact;                      // in place of the quantised position and rotation
  std::array<std::optional<int32_t>, 3> position;  // millimetres
  std::optional<uint32_t> rotation;                // smallest three
  std::optional<Vec3> scale;
  bool empty() const {
    return !behaviour && !generation && !exact && !position[0] && !position[1] && !position[2] && !rotation && !scale;
  }
  friend bool operator==(const PoseParts&, const PoseParts&) = default;
};
// One object's changes in a State.
struct ObjectState {
  uint64_t objectId = 0;
  std::vector<ValueEntry> values;
  std::optional<PoseParts> pose;
  friend bool operator==(const ObjectState&, const ObjectState&) = default;
};
struct State {
  uint32_t stamp = 0;
  std::vector<ObjectState> objects;  // at least one
  friend bool operator==(const State&, const State&) = default;
};
struct ServerCallRequest {
  uint64_t objectId = 0;
  uint32_t behaviour = 0;
  uint32_t call = 0;
  std::vector<uint8_t> args;
  friend bool operator==(const ServerCallRequest&, const ServerCallRequest&) = default;
};

// The messages; a message's type byte is its alternative's position plus one.
using Message =
    std::variant<Hello, Welcome, SnapshotComplete, Spawn, Despawn, State, ServerCallRequest>;

// Writes the packet header.
void beginPacket(ByteWriter& out);
// Appends one message (type and body).
void encodeMessage(ByteWriter& out, const Message& message);
// Appends a State message of these records (at least one), as encodeMessage would.
void encodeState(ByteWriter& out, uint32_t stamp, std::span<const ObjectState> records);
// The bytes encodeMessage appends for this message, and for one record of a State.
size_t encodedSize(const Message& message);
size_t encodedSize(const ObjectState& record);
// A whole packet holding these messages.
std::vector<uint8_t> encodePacket(std::span<const Message> messages);

// Decodes a whole packet into `out`. On a malformed packet returns false,
// leaves `out` empty and says why in `error`.
bool decodePacket(std::span<const uint8_t> packet, std::vector<Message>& out, std::string& error);

}  // namespace engine::wire
