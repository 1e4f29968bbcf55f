#pragma once
// A replicated value of a networked component: every peer reads it, the
// owner writes it (permissions settable), and change handlers receive
// (previous, new).
//
//   NetworkVariable<float> lean{*this, "customLeanAxis"};
//   NetworkVariable<FixedString32> playerName{*this, "playerName"};
//   playerName.OnValueChanged.add([](const auto& previous, const auto& now) { ... });
//
// Declare values as members of a NetworkBehaviour: they register with it in
// declaration order, which must be the same on every peer.
//
// A write that changes the value runs the handlers at once on the writer and
// travels at the next network tick (owner -> server -> other peers, batched
// per object); each receiving peer runs its handlers when the update
// arrives. Writing an equal value does nothing. A write from a peer that may
// not write is refused with a logged warning and leaves the value unchanged;
// so is a non-finite float or vector and a text that is not valid UTF-8.
// A peer that joins late gets the current values in the spawn, without
// handler calls.

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/net/ChangeHandlers.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariableBase.h"

namespace engine {

template <class T>
class NetworkVariable final : public NetworkVariableBase {
  static_assert(wire::kIsValueType<T>, "NetworkVariable holds bool, int32_t, float, Vec3, FixedString32 or FixedString512");

 public:
  NetworkVariable(NetworkBehaviour& owner, std::string name, T initial = T{}, NetworkVariableSettings settings = {})
      : NetworkVariableBase(owner, std::move(name), wire::kindFor<T>(), settings), value_(std::move(initial)) {}

  const T& value() const { return value_; }
  void setValue(const T& value) {
    if (!wireSafe(value)) {
      logRefused("the value cannot be sent (not finite, or not valid UTF-8)");
      return;
    }
    if (!admitWrite()) return;
    if (value == value_) return;
    T previous = std::exchange(value_, value);
    markDirty();
    OnValueChanged.raise(behaviour().world(), behaviour(), previous, value_);
  }

  ChangeHandlers<T> OnValueChanged;

  wire::Value wireValue() const override { return value_; }

 private:
  bool assign(const wire::Value& value, bool notify) override {
    const T* incoming = std::get_if<T>(&value);
    if (!incoming || *incoming == value_) return false;
    T previous = std::exchange(value_, *incoming);
    if (notify) {
      receivedChange();
      OnValueChanged.raise(behaviour().world(), behaviour(), previous, value_);
    }
    return true;
  }

  static bool wireSafe(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
      return std::isfinite(v);
    } else if constexpr (std::is_same_v<T, Vec3>) {
      return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    } else if constexpr (std::is_same_v<T, FixedString32> || std::is_same_v<T, FixedString512>) {
      return v.isValidUtf8();
    } else {
      return true;
    }
  }

  T value_;
};

}  // namespace engine
