#pragma once
// A typed call from a networked component to the server.
//
//   ServerCall<uint64_t, int32_t, int32_t> SpawnPlayer{*this, "SpawnPlayer",
//       [this](const ServerCallContext& ctx, uint64_t player, int32_t bike, int32_t point) { ... }};
//   SpawnPlayer(OwnerClientId(), bike, point);
//
// Declare calls as members of a NetworkBehaviour, in the same order on every
// peer. Calling on a client sends the arguments to the server (reliable,
// ordered, at the end of the frame); on a host or server the handler runs at
// once. The server runs the handler with the sender's client id so that it
// can check the arguments; with requireOwnership (the default) a call from a
// client that does not own the object is refused and logged, on the caller
// and on the server. There is no return value.
//
// Argument types: bool, int32_t, uint64_t, float, Vec3, FixedString32,
// FixedString512.

#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/bytes/ByteReader.h"
#include "engine/bytes/ByteWriter.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/ServerCallBase.h"
#include "engine/net/wire/ValueCodec.h"

namespace engine {

template <class... Args>
class ServerCall final : public ServerCallBase {
 public:
  using Handler = std::function<void(const ServerCallContext&, Args...)>;

  ServerCall(NetworkBehaviour& owner, std::string name, Handler handler, ServerCallSettings settings = {})
      : ServerCallBase(owner, std::move(name), settings), handler_(std::move(handler)) {}

  void operator()(const Args&... args) {
    uint64_t sender = 0;
    switch (route(sender)) {
      case Route::Refused:
        return;
      case Route::Local:
        run(ServerCallContext{sender}, args...);
        return;
      case Route::Remote: {
        ByteWriter w;
        (encodeValue(w, args), ...);
        sendRemote(w.take());
        return;
      }
    }
  }

  bool invokeEncoded(std::span<const uint8_t> encoded, uint64_t sender) override {
    ByteReader r(encoded);
    std::tuple<Args...> values;
    const bool ok = std::apply([&](auto&... v) { return (decodeValue(r, v) && ... && true); }, values);
    if (!ok || !r.atEnd()) return false;
    std::apply([&](auto&... v) { run(ServerCallContext{sender}, v...); }, values);
    return true;
  }

 private:
  void run(const ServerCallContext& context, const Args&... args) {
    if (!handler_) return;
    behaviour().world().invokeGuarded(behaviour(), name().c_str(), [&] { handler_(context, args...); });
  }

  Handler handler_;
};

}  // namespace engine
