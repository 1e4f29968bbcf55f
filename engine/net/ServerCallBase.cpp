/*
 * Decides on the calling peer whether a server call runs here, goes to the server or is refused,
 * and queues those that go out. route comes first; sendRemote follows only when it returned
 * Remote.
 */
#include "engine/net/ServerCallBase.h"

#include "engine/core/World.h"
#include "engine/net/ClientRole.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkSession.h"

namespace engine {

// index_ is the last member, so the name and settings are already set when addServerCall receives
// this call. The index travels in the request, which is why peers must declare calls in the same
// order.
ServerCallBase::ServerCallBase(NetworkBehaviour& owner, std::string name, ServerCallSettings settings)
    : owner_(owner), name_(std::move(name)), settings_(settings), index_(owner.addServerCall(*this)) {}

ServerCallBase::Route ServerCallBase::route(uint64_t& sender) const {
  const auto refuse = [&](const char* why) {
    owner_.world().log().warning("ServerCall '" + name_ + "' of " + owner_.typeName() + " on '" + owner_.name() +
                                 "': refused, " + why);
    return Route::Refused;
  };
  NetworkManager* manager = owner_.networkManager();
  NetworkSession* session = manager ? manager->session() : nullptr;
  const NetworkObject* object = owner_.networkObject();
  if (!session) return refuse("no network session is running");
  if (!object || !object->IsSpawned()) return refuse("the object is not spawned");
  if (settings_.requireOwnership && !object->IsOwner()) return refuse("this peer does not own the object");
  // Comes after the ownership check, so a host is also refused on an object it does not own unless
  // requireOwnership is off. `sender` is written only on this path.
  if (session->isServer()) {
    sender = session->localClientId();
    return Route::Local;
  }
  if (!session->connected()) return refuse("the client is not connected yet");
  return Route::Remote;
}

void ServerCallBase::sendRemote(std::vector<uint8_t> args) const {
  // An oversized call is dropped whole; nothing is truncated or split.
  if (args.size() > wire::kMaxCallArgBytes) {
    owner_.world().log().warning("ServerCall '" + name_ + "': refused, the arguments are too long");
    return;
  }
  NetworkManager* manager = owner_.networkManager();
  NetworkSession* session = manager ? manager->session() : nullptr;
  const NetworkObject* object = owner_.networkObject();
  // Returns without a log line, since route has already reported a missing session or object.
  if (!session || !session->client() || !object) return;
  session->client()->queueServerCall(
      wire::ServerCallRequest{object->NetworkObjectId(), owner_.behaviourIndex(), index_, std::move(args)});
}

}  // namespace engine
