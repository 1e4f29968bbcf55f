/*
 * Authenticates datagrams between a slot's holder and the relay. The constructor derives the hop
 * key, sign() appends a sequence and a tag, and admit() checks both against the other side's
 * direction and the replay window. Both tag methods pick AES-256-GCM or the keyed nonce tag by
 * cipher_, which must match at the two ends.
 */
#include "engine/relay/RelayHop.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "engine/bytes/ByteWriter.h"

namespace engine::relay {

namespace {

// The header keeps the AES state as 512 raw bytes aligned to 16, and the casts below rely on that
// size being right.
static_assert(sizeof(crypto_aead_aes256gcm_state) == 512 && crypto_aead_aes256gcm_NPUBBYTES == 12 &&
              crypto_aead_aes256gcm_ABYTES == kTagBytes && crypto_aead_aes256gcm_KEYBYTES == kKeyBytes);

// For Relay and sequence 258 the bytes are 1, three zeros, then 0 0 0 0 0 0 1 2.
std::array<uint8_t, 12> nonceOf(HopSide direction, uint64_t sequence) {
  std::array<uint8_t, 12> nonce{};
  nonce[0] = static_cast<uint8_t>(direction);
  ByteWriter::storeU64be(nonce, 4, sequence);
  return nonce;
}

HopSide other(HopSide side) { return side == HopSide::Peer ? HopSide::Relay : HopSide::Peer; }

}  // namespace

RelayHop::RelayHop(const Key& bindKey, uint64_t session, HopSide side, Aead cipher)
    : cipher_(cipher), active_(true), side_(side), session_(session) {
  // The key names the cipher too, so one key never serves both.
  std::vector<uint8_t> label{'h', 'o', 'p'};
  ByteWriter(label).u64be(session).u8(static_cast<uint8_t>(cipher));
  key_ = RelayKeys::keyFor(bindKey, label);
  if (cipher_ == Aead::Aes256Gcm) {
    // The key expansion below needs the processor's AES instructions, so a cipher this machine
    // cannot run is refused first.
    if (RelayKeys::fastestAead() != Aead::Aes256Gcm) throw std::runtime_error("no AES instructions for the hop");
    crypto_aead_aes256gcm_beforenm(reinterpret_cast<crypto_aead_aes256gcm_state*>(aes_.bytes.data()), key_.data());
  }
}

RelayHop::~RelayHop() {
  RelayKeys::wipe(key_);
  RelayKeys::wipe(aes_.bytes);
}

Tag RelayHop::tagOf(const Nonce& nonce, std::span<const uint8_t> message) const {
  if (cipher_ != Aead::Aes256Gcm) return RelayKeys::nonceTag(key_, nonce, message);
  Tag tag{};
  unsigned long long tagBytes = 0;
  uint8_t none[1] = {};  // the empty plaintext and ciphertext
  crypto_aead_aes256gcm_encrypt_detached_afternm(
      none, tag.data(), &tagBytes, none, 0, message.data(), message.size(), nullptr, nonce.data(),
      reinterpret_cast<const crypto_aead_aes256gcm_state*>(aes_.bytes.data()));
  return tag;
}

bool RelayHop::verify(const Nonce& nonce, std::span<const uint8_t> message, std::span<const uint8_t> tag) const {
  // The checks below read a full tag through a bare pointer, so its length is settled first.
  if (tag.size() != kTagBytes) return false;
  if (cipher_ != Aead::Aes256Gcm) return RelayKeys::verifyNonceTag(key_, nonce, message, tag);
  uint8_t none[1] = {};
  return crypto_aead_aes256gcm_decrypt_detached_afternm(
             none, nullptr, none, 0, tag.data(), message.data(), message.size(), nonce.data(),
             reinterpret_cast<const crypto_aead_aes256gcm_state*>(aes_.bytes.data())) == 0;
}

void RelayHop::sign(std::vector<uint8_t>& datagram) {
  if (nextSequence_ == UINT64_MAX) throw std::overflow_error("the hop has used up its sequence");
  const uint64_t sequence = nextSequence_++;
  // The sequence goes in before the tag is computed, so the tag covers it: 20 bytes become 28, all
  // 28 are tagged, and 44 are sent.
  ByteWriter(datagram).u64be(sequence);
  const Tag tag = tagOf(nonceOf(side_, sequence), datagram);
  ByteWriter(datagram).bytes(tag);
}

bool RelayHop::admit(const RelayDatagram& datagram) {
  // fresh() only asks; the sequence is recorded after the tag has verified. Otherwise a forged
  // datagram with a high sequence could move the window past real ones.
  if (!active_ || !datagram.hasTrailer() || !received_.fresh(datagram.sequence) ||
      !verify(nonceOf(other(side_), datagram.sequence), datagram.signedBytes, datagram.mac)) {
    return false;
  }
  received_.accept(datagram.sequence);
  return true;
}

}  // namespace engine::relay
