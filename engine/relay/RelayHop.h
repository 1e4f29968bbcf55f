#pragma once
// The authentication of one bound slot's datagrams between its peer and the
// relay, both ways, after the bind. Its key is derived from the slot's bind
// key, the bind session (a random number the peer picks once per start
// and repeats in every bind it sends, retries included) and the hop's
// cipher, so only the slot's
// holder and the relay have it, and each start has its own. Every
// datagram but Deliver ends in a trailer of a sequence number (u64, rising
// per direction) and a 16-byte tag over everything before it: the hop's
// authenticated cipher with no plaintext and the whole datagram as
// associated data (GMAC with AES-256-GCM, Poly1305 with ChaCha20-Poly1305;
// the bind offers one and its acknowledgement names the one both use),
// under the hop key and the nonce direction (u8: 0 peer to relay, 1 relay to
// peer) | 3 zero bytes | sequence (u64), so no nonce repeats under one key
// (a hop that would wrap its sequence stops signing instead). The receiving
// side keeps a replay window of sequences. A datagram from a
// bound address is therefore taken only when its holder sent it: a spoofed
// source address alone can neither end a session nor inject into it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/relay/RelayKeys.h"
#include "engine/relay/RelayWire.h"
#include "engine/relay/ReplayWindow.h"

namespace engine::relay {

// Which end of the hop this is: it signs in its own direction and admits
// the other's.
enum class HopSide : uint8_t { Peer = 0, Relay = 1 };

class RelayHop {
 public:
  // Inactive: signs nothing and admits nothing.
  RelayHop() = default;
  RelayHop(const Key& bindKey, uint64_t session, HopSide side = HopSide::Peer,
           Aead cipher = RelayKeys::fastestAead());
  ~RelayHop();
  RelayHop(const RelayHop&) = default;
  RelayHop& operator=(const RelayHop&) = default;

  bool active() const { return active_; }
  uint64_t session() const { return session_; }
  Aead cipher() const { return cipher_; }

  // Appends the trailer to a datagram built without one. Throws before a
  // sequence (and so a nonce) could be used twice.
  void sign(std::vector<uint8_t>& datagram);
  // Whether a parsed datagram's trailer is authentic and its sequence new;
  // records the sequence when it is.
  bool admit(const RelayDatagram& datagram);

 private:
  using Nonce = std::array<uint8_t, 12>;
  Tag tagOf(const Nonce& nonce, std::span<const uint8_t> message) const;
  bool verify(const Nonce& nonce, std::span<const uint8_t> message, std::span<const uint8_t> tag) const;

  Key key_{};
  // AES-256-GCM's expanded key and hash key, computed once per hop.
  struct alignas(16) AesState {
    std::array<unsigned char, 512> bytes{};
  };
  AesState aes_{};
  Aead cipher_ = Aead::ChaCha20Poly1305;
  bool active_ = false;
  HopSide side_ = HopSide::Peer;
  uint64_t session_ = 0;
  uint64_t nextSequence_ = 0;
  ReplayWindow received_;
};

}  // namespace engine::relay
