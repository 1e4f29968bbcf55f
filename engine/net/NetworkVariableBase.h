#pragma once
// What the framework sees of a replicated value: its name, permissions,
// delivery and kind, its sync state and the entry points for received values.
// NetworkVariable<T> is the typed value that components hold.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/net/TransportDriver.h"
#include "engine/net/wire/Wire.h"

namespace engine {

class NetworkBehaviour;

enum class NetworkReadPermission : uint8_t { Everyone, Owner };
enum class NetworkWritePermission : uint8_t { Owner, Server };

struct NetworkVariableSettings {
  NetworkReadPermission read = NetworkReadPermission::Everyone;
  NetworkWritePermission write = NetworkWritePermission::Owner;
  // Unset: floats and vectors go unreliable-sequenced (they change every
  // tick and a newer value replaces a lost one; a last, settling copy follows
  // reliably once they stop changing); bools, ints and texts reliable-ordered.
  std::optional<Delivery> delivery;
};

class NetworkVariableBase {
 public:
  NetworkVariableBase(const NetworkVariableBase&) = delete;
  NetworkVariableBase& operator=(const NetworkVariableBase&) = delete;
  virtual ~NetworkVariableBase() = default;

  const std::string& name() const { return name_; }
  const NetworkVariableSettings& settings() const { return settings_; }
  wire::ValueKind kind() const { return kind_; }
  Delivery delivery() const;
  NetworkBehaviour& behaviour() const { return owner_; }
  // Whether this peer may write the value now: anyone before the object is
  // spawned, then the owner or the server as the write permission says.
  bool CanWrite() const;

  // ---- Used by the framework ----
  enum class Sync : uint8_t { Clean, Dirty, Settle };
  enum class Applied : uint8_t { Changed, Unchanged, Stale, WrongKind };

  virtual wire::Value wireValue() const = 0;
  // A value received from a peer, stamped with the sender's tick: ignored
  // unless newer than the last one applied; on a change the handlers run and
  // a server marks the value for forwarding.
  Applied applyReceived(const wire::Value& value, uint32_t stamp);
  // A value from the spawn message: set without handlers.
  bool applySnapshot(const wire::Value& value);
  Sync sync() const { return sync_; }
  void setSync(Sync sync) { sync_ = sync; }

 protected:
  NetworkVariableBase(NetworkBehaviour& owner, std::string name, wire::ValueKind kind,
                      NetworkVariableSettings settings);
  // Checks a local write; logs the refusal.
  bool admitWrite() const;
  void logRefused(const char* reason) const;
  // After a local write changed the value: queue it for the next tick.
  void markDirty();
  // Stores a value of this kind; returns whether it changed. On a change
  // with `notify`, calls receivedChange() and then runs the handlers.
  virtual bool assign(const wire::Value& value, bool notify) = 0;
  void receivedChange();

 private:
  NetworkBehaviour& owner_;
  std::string name_;
  wire::ValueKind kind_;
  NetworkVariableSettings settings_;
  Sync sync_ = Sync::Clean;
  uint32_t lastStamp_ = 0;
};

}  // namespace engine
