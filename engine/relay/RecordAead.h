#pragma once
// The authenticated encryption of "dtls" records under one key: AES-256-GCM
// (keyed once: libsodium's for short records, kept OpenSSL contexts for long
// ones, so a record costs only its nonce and its bytes) or ChaCha20-Poly1305 (IETF, libsodium), whichever the two ends
// agreed (Aead in RelayKeys.h). Both take a 12-byte nonce that the caller
// must never repeat under one key, and give a 16-byte tag.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/relay/RelayKeys.h"

namespace engine::relay {

class RecordAead {
 public:
  static constexpr size_t kNonceBytes = 12;
  static constexpr size_t kTagBytes = 16;
  using Nonce = std::span<const uint8_t, kNonceBytes>;

  // Throws when the cipher cannot be set up.
  RecordAead(Aead cipher, const Key& key);
  ~RecordAead();
  RecordAead(RecordAead&&) noexcept;
  RecordAead& operator=(RecordAead&&) noexcept;
  RecordAead(const RecordAead&) = delete;
  RecordAead& operator=(const RecordAead&) = delete;

  Aead cipher() const { return cipher_; }

  // Encrypts `plain` into `out` (plain.size() + kTagBytes bytes: the
  // ciphertext, then the tag), authenticating `header` along with it.
  void seal(Nonce nonce, std::span<const uint8_t> header, std::span<const uint8_t> plain, uint8_t* out);
  // Decrypts `sealed` (ciphertext and tag) into `out` (sealed.size() -
  // kTagBytes bytes); false, with `out` wiped, unless it and `header` are
  // authentic.
  bool open(Nonce nonce, std::span<const uint8_t> header, std::span<const uint8_t> sealed, uint8_t* out);

 private:
  struct Context;
  bool openAes(Nonce nonce, std::span<const uint8_t> header, std::span<const uint8_t> body,
               std::span<const uint8_t> tag, uint8_t* out);

  Aead cipher_;
  Key key_{};  // for ChaCha20-Poly1305; the AES context keeps its own schedule
  std::unique_ptr<Context> aes_;
};

}  // namespace engine::relay
