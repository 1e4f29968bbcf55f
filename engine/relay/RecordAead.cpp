/*
 * Seals and opens records in one of three ways: ChaCha20-Poly1305 when aes_ is null, libsodium's
 * AES-256-GCM for short bodies and OpenSSL's for long ones. The constructor settles the cipher by
 * filling either aes_ or key_, and seal and open branch on aes_ alone. The output layout is the
 * same on each path, ciphertext first and then the tag, so the two ends need not pick the same
 * library. The OpenSSL contexts change with each long record, so calls on one object must not
 * overlap.
 */
#include "engine/relay/RecordAead.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <climits>
#include <stdexcept>

namespace engine::relay {

// The library calls take nonce, tag and key as bare pointers without lengths, so a size that
// differed from the class constants would read or write out of bounds. These checks stop the build
// instead.
static_assert(crypto_aead_aes256gcm_NPUBBYTES == RecordAead::kNonceBytes &&
              crypto_aead_aes256gcm_ABYTES == RecordAead::kTagBytes && crypto_aead_aes256gcm_KEYBYTES == kKeyBytes);
static_assert(crypto_aead_chacha20poly1305_ietf_NPUBBYTES == RecordAead::kNonceBytes &&
              crypto_aead_chacha20poly1305_ietf_ABYTES == RecordAead::kTagBytes &&
              crypto_aead_chacha20poly1305_ietf_KEYBYTES == kKeyBytes);

namespace {

// Below this many bytes a record goes through libsodium's AES-256-GCM, which
// costs less per call; from it on through OpenSSL's, which costs less per
// byte. Both are the same cipher, so either opens what the other sealed.
constexpr size_t kLargeRecordBytes = 512;

}  // namespace

// Two kept OpenSSL contexts, one per way, and libsodium's expanded key, so
// nothing is re-keyed per record.
struct RecordAead::Context {
  EVP_CIPHER_CTX* seal = EVP_CIPHER_CTX_new();
  EVP_CIPHER_CTX* open = EVP_CIPHER_CTX_new();
  crypto_aead_aes256gcm_state small{};

  explicit Context(const Key& key) {
    // The check comes before the key expansion, which itself runs on the AES instructions. A
    // constructor that throws never reaches its own destructor, so each failing path calls
    // release() by hand.
    if (crypto_aead_aes256gcm_is_available() == 0) {
      release();
      throw std::runtime_error("AES-256-GCM needs AES instructions");
    }
    crypto_aead_aes256gcm_beforenm(&small, key.data());
    // Key and direction (1 seals, 0 opens) are fixed here with no nonce. Later calls pass only a
    // nonce, which makes OpenSSL keep the key schedule.
    if (seal == nullptr || open == nullptr ||
        EVP_CipherInit_ex(seal, EVP_aes_256_gcm(), nullptr, key.data(), nullptr, 1) != 1 ||
        EVP_CipherInit_ex(open, EVP_aes_256_gcm(), nullptr, key.data(), nullptr, 0) != 1) {
      release();
      throw std::runtime_error("AES-256-GCM cannot be set up");
    }
  }
  ~Context() { release(); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Freeing a context wipes its key schedule.
  void release() {
    sodium_memzero(&small, sizeof small);
    // OpenSSL accepts null here, so this also works when only one of the two contexts was
    // allocated.
    EVP_CIPHER_CTX_free(seal);
    EVP_CIPHER_CTX_free(open);
    seal = open = nullptr;
  }
};

namespace {

// OpenSSL takes lengths as int, so a larger size is refused rather than narrowed to a wrong or
// negative one.
int lengthOf(std::span<const uint8_t> bytes) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw std::length_error("record too large");
  return static_cast<int>(bytes.size());
}

}  // namespace

RecordAead::RecordAead(Aead cipher, const Key& key) : cipher_(cipher) {
  if (cipher == Aead::Aes256Gcm) {
    aes_ = std::make_unique<Context>(key);
  } else {
    key_ = key;
  }
}

RecordAead::~RecordAead() { RelayKeys::wipe(key_); }
RecordAead::RecordAead(RecordAead&& other) noexcept : cipher_(other.cipher_), key_(other.key_), aes_(std::move(other.aes_)) {
  RelayKeys::wipe(other.key_);
}
RecordAead& RecordAead::operator=(RecordAead&& other) noexcept {
  // Without this test, assigning an object to itself would end with the wipe below erasing its own
  // key.
  if (this != &other) {
    cipher_ = other.cipher_;
    key_ = other.key_;
    // Destroys the Context held until now, which wipes its expanded key.
    aes_ = std::move(other.aes_);
    RelayKeys::wipe(other.key_);
  }
  return *this;
}

void RecordAead::seal(Nonce nonce, std::span<const uint8_t> header, std::span<const uint8_t> plain, uint8_t* out) {
  if (!aes_) {
    unsigned long long sealedBytes = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(out, &sealedBytes, plain.data(), plain.size(), header.data(),
                                              header.size(), nullptr, nonce.data(), key_.data());
    return;
  }
  // A 511-byte plaintext takes this path and a 512-byte one goes to OpenSSL.
  if (plain.size() < kLargeRecordBytes) {
    unsigned long long sealedBytes = 0;
    crypto_aead_aes256gcm_encrypt_afternm(out, &sealedBytes, plain.data(), plain.size(), header.data(), header.size(),
                                          nullptr, nonce.data(), &aes_->small);
    return;
  }
  EVP_CIPHER_CTX* ctx = aes_->seal;
  int written = 0;
  int last = 0;
  // The order matters: nonce, then the header with a null output (which marks it as associated
  // data), then the plaintext, and the tag only after the final call. GCM does not pad, so 600
  // bytes of plaintext fill out[0] to out[599] and the tag goes to out[600] to out[615].
  if (EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, nonce.data()) != 1 ||
      EVP_EncryptUpdate(ctx, nullptr, &written, header.data(), lengthOf(header)) != 1 ||
      EVP_EncryptUpdate(ctx, out, &written, plain.data(), lengthOf(plain)) != 1 ||
      EVP_EncryptFinal_ex(ctx, out + written, &last) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, kTagBytes, out + plain.size()) != 1) {
    throw std::runtime_error("AES-256-GCM failed to seal a record");
  }
}

bool RecordAead::open(Nonce nonce, std::span<const uint8_t> header, std::span<const uint8_t> sealed, uint8_t* out) {
  // Keeps the subtraction below from wrapping. Exactly 16 bytes is valid: a tag over the header
  // and an empty body.
  if (sealed.size() < kTagBytes) return false;
  const auto body = sealed.first(sealed.size() - kTagBytes);
  bool authentic = false;
  if (!aes_) {
    unsigned long long openedBytes = 0;
    authentic = crypto_aead_chacha20poly1305_ietf_decrypt(out, &openedBytes, nullptr, sealed.data(), sealed.size(),
                                                          header.data(), header.size(), nonce.data(),
                                                          key_.data()) == 0;
  } else if (body.size() < kLargeRecordBytes) {
    unsigned long long openedBytes = 0;
    authentic = crypto_aead_aes256gcm_decrypt_afternm(out, &openedBytes, nullptr, sealed.data(), sealed.size(),
                                                      header.data(), header.size(), nonce.data(), &aes_->small) == 0;
  } else {
    authentic = openAes(nonce, header, body, sealed.last(kTagBytes), out);
  }
  // OpenSSL writes plaintext before the tag has been checked, so a failed record could leave
  // unverified bytes in `out`.
  if (!authentic) RelayKeys::wipe(std::span<uint8_t>(out, body.size()));
  return authentic;
}

bool RecordAead::openAes(Nonce nonce, std::span<const uint8_t> header, std::span<const uint8_t> body,
                         std::span<const uint8_t> tag, uint8_t* out) {
  EVP_CIPHER_CTX* ctx = aes_->open;
  // OpenSSL takes the expected tag through a non-const pointer but only reads it.
  auto* expected = const_cast<uint8_t*>(tag.data());
  int written = 0;
  int last = 0;
  // The expected tag has to be set before the final call, because that is where it is compared.
  // Any failing step ends the chain with false.
  return EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, nonce.data()) == 1 &&
         EVP_DecryptUpdate(ctx, nullptr, &written, header.data(), lengthOf(header)) == 1 &&
         EVP_DecryptUpdate(ctx, out, &written, body.data(), lengthOf(body)) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, kTagBytes, expected) == 1 &&
         EVP_DecryptFinal_ex(ctx, out + written, &last) == 1;
}

}  // namespace engine::relay
