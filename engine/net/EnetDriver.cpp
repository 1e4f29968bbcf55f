/*
 * Carries packets over UDP with ENet and turns its events into transport events. A start call
 * opens the host, poll collects connects, disconnects and data, and send queues packets until a
 * flush or poll puts them on the wire. Peers are known outside by number: the number is stored in
 * the ENet peer's data pointer and a map leads back from it. A peer whose number has been cleared
 * is treated as gone, which is how late events from it are filtered out.
 */
#include "engine/net/EnetDriver.h"

#include <enet/enet.h>

#include <unordered_map>

namespace engine {
namespace {

constexpr size_t kChannelCount = 2;

// poll applies the reverse mapping to incoming packets, so both must change together.
enet_uint8 channelOf(Delivery delivery) { return delivery == Delivery::ReliableOrdered ? 0 : 1; }

struct HostDeleter {
  void operator()(ENetHost* host) const { enet_host_destroy(host); }
};

bool resolve(const std::string& name, uint16_t port, ENetAddress& out, std::string& error) {
  out.port = port;
  // An empty name means all local interfaces, which suits a server's bind address but not a
  // client's target.
  if (name.empty()) {
    out.host = ENET_HOST_ANY;
    return true;
  }
  if (enet_address_set_host(&out, name.c_str()) != 0) {
    error = "cannot resolve address '" + name + "'";
    return false;
  }
  return true;
}

}  // namespace

struct EnetDriver::State {
  std::unique_ptr<ENetHost, HostDeleter> host;
  std::unordered_map<PeerId, ENetPeer*> peers;
  // Starts at 1 because 0, the value of a null data pointer, means the peer has no id.
  PeerId nextPeer = 1;
  bool initialized = false;

  PeerId idOf(const ENetPeer* peer) const {
    return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data));
  }
  // The first peer gets id 1, stored both in its data pointer and as its map key. Ids are not
  // reused after a peer leaves.
  PeerId adopt(ENetPeer* peer) {
    const PeerId id = nextPeer++;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    peers[id] = peer;
    return id;
  }
  void forget(ENetPeer* peer) {
    // The erase reads the id from the data pointer, so it has to come before the pointer is
    // cleared.
    peers.erase(idOf(peer));
    peer->data = nullptr;
  }
};

EnetDriver::EnetDriver(EnetDriverSettings settings) : settings_(std::move(settings)), state_(std::make_unique<State>()) {
  state_->initialized = enet_initialize() == 0;
}

EnetDriver::~EnetDriver() {
  // The host must be destroyed while ENet is still initialised.
  close();
  if (state_->initialized) enet_deinitialize();
}

bool EnetDriver::startServer(std::string& error) {
  if (!state_->initialized || state_->host) {
    error = state_->host ? "the driver is already started" : "the UDP layer failed to initialise";
    return false;
  }
  const std::string& bindName = settings_.listenAddress.empty() ? settings_.address : settings_.listenAddress;
  ENetAddress address{};
  if (!resolve(bindName, settings_.port, address, error)) return false;
  // The two zeros leave incoming and outgoing bandwidth unlimited.
  ENetHost* host = enet_host_create(&address, settings_.maxConnections, kChannelCount, 0, 0);
  if (!host) {
    error = "cannot bind UDP " + bindName + ":" + std::to_string(settings_.port) + " (address in use or unavailable)";
    return false;
  }
  host->maximumPacketSize = settings_.maxPacketBytes;
  state_->host.reset(host);
  return true;
}

bool EnetDriver::startClient(std::string& error) {
  if (!state_->initialized || state_->host) {
    error = state_->host ? "the driver is already started" : "the UDP layer failed to initialise";
    return false;
  }
  ENetAddress address{};
  if (!resolve(settings_.address, settings_.port, address, error)) return false;
  // resolve accepts an empty name as any address, so a client has to refuse it separately.
  if (settings_.address.empty()) {
    error = "no server address";
    return false;
  }
  // Without a local address the host takes no incoming connections, and its single peer slot is
  // for the server.
  ENetHost* host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (!host) {
    error = "cannot open a UDP socket";
    return false;
  }
  host->maximumPacketSize = settings_.maxPacketBytes;
  // Ownership moves to the state before connecting, so the failure path below can free the host
  // with a reset.
  state_->host.reset(host);
  ENetPeer* server = enet_host_connect(host, &address, kChannelCount, 0);
  if (!server) {
    state_->host.reset();
    error = "cannot start connecting to " + settings_.address + ":" + std::to_string(settings_.port);
    return false;
  }
  // A zero limit selects ENet's default, and equal minimum and maximum make the configured silence
  // the deadline.
  enet_peer_timeout(server, 0, settings_.timeoutMs, settings_.timeoutMs);
  // The server gets its id before the connection completes, so a failed attempt is still reported
  // as Disconnected.
  state_->adopt(server);
  return true;
}

void EnetDriver::poll(std::vector<TransportEvent>& events) {
  State& s = *state_;
  if (!s.host) return;
  ENetEvent event;
  // A timeout of 0 returns at once, so this drains what has arrived without blocking the frame.
  while (s.host && enet_host_service(s.host.get(), &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        PeerId id = s.idOf(event.peer);
        // On a client the server peer was adopted in startClient. On a server a new peer gets its
        // id here.
        if (id == 0) id = s.adopt(event.peer);
        enet_peer_timeout(event.peer, 0, settings_.timeoutMs, settings_.timeoutMs);
        events.push_back({TransportEvent::Type::Connected, id, Delivery::ReliableOrdered, {}});
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = s.idOf(event.peer);
        // A zero id means disconnect already dropped this peer, so its caller gets no second
        // notice.
        if (id != 0) {
          s.forget(event.peer);
          events.push_back({TransportEvent::Type::Disconnected, id, Delivery::ReliableOrdered, {}});
        }
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = s.idOf(event.peer);
        if (id != 0 && s.peers.count(id)) {
          const Delivery delivery =
              event.channelID == 0 ? Delivery::ReliableOrdered : Delivery::UnreliableSequenced;
          const uint8_t* data = event.packet->data;
          // The bytes are copied because the ENet packet is destroyed right below, whether or not
          // it was accepted.
          events.push_back({TransportEvent::Type::Data, id, delivery,
                            std::vector<uint8_t>(data, data + event.packet->dataLength)});
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

bool EnetDriver::send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) {
  auto it = state_->peers.find(peer);
  if (it == state_->peers.end() || packet.size() > settings_.maxPacketBytes) return false;
  // In ENet, no flag means unreliable but sequenced: late packets are discarded.
  const enet_uint32 flags = delivery == Delivery::ReliableOrdered ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* p = enet_packet_create(packet.data(), packet.size(), flags);
  if (!p) return false;
  if (enet_peer_send(it->second, channelOf(delivery), p) < 0) {
    // ENet takes ownership only when the send succeeds, so a rejected packet must be freed here.
    enet_packet_destroy(p);
    return false;
  }
  return true;
}

void EnetDriver::flush() {
  if (state_->host) enet_host_flush(state_->host.get());
}

void EnetDriver::disconnect(PeerId peer) {
  auto it = state_->peers.find(peer);
  if (it == state_->peers.end()) return;
  ENetPeer* p = it->second;
  // Forgetting the peer first keeps its remaining events from being reported. The pointer was
  // copied out because this erases the map entry.
  state_->forget(p);
  enet_peer_disconnect(p, 0);
}

void EnetDriver::close() {
  State& s = *state_;
  if (!s.host) return;
  // Queued packets go out first, since disconnecting at once discards what is still waiting.
  enet_host_flush(s.host.get());
  for (auto& [id, peer] : s.peers) {
    // Cleared by hand because forget would erase from the map during iteration.
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, 0);
  }
  s.peers.clear();
  s.host.reset();
}

uint16_t EnetDriver::localPort() const { return state_->host ? state_->host->address.port : 0; }

}  // namespace engine
