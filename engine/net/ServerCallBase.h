#pragma once
// What the framework sees of a server call: its name, settings, index on its
// component, and the entry point for a call that arrived from a client.
// ServerCall<Args...> is the typed call that components hold.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class NetworkBehaviour;

struct ServerCallSettings {
  // Only the owner of the component's object may call.
  bool requireOwnership = true;
};

// Passed to the handler on the server.
struct ServerCallContext {
  uint64_t senderClientId = 0;
};

class ServerCallBase {
 public:
  ServerCallBase(const ServerCallBase&) = delete;
  ServerCallBase& operator=(const ServerCallBase&) = delete;
  virtual ~ServerCallBase() = default;

  const std::string& name() const { return name_; }
  const ServerCallSettings& settings() const { return settings_; }
  NetworkBehaviour& behaviour() const { return owner_; }
  uint32_t index() const { return index_; }

  // ---- Used by the framework ----
  // Decodes the arguments and runs the handler for `sender`; false (nothing
  // run) when the arguments are malformed.
  virtual bool invokeEncoded(std::span<const uint8_t> args, uint64_t sender) = 0;

 protected:
  ServerCallBase(NetworkBehaviour& owner, std::string name, ServerCallSettings settings);

  enum class Route : uint8_t { Refused, Local, Remote };
  // Where a call made on this peer goes: run here (a server or host, with
  // `sender` set to the local client id), sent to the server, or refused
  // (logged): not spawned, no session, or not the owner.
  Route route(uint64_t& sender) const;
  void sendRemote(std::vector<uint8_t> args) const;

 private:
  NetworkBehaviour& owner_;
  std::string name_;
  ServerCallSettings settings_;
  uint32_t index_;
};

}  // namespace engine
