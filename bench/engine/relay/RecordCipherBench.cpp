// The candidate ciphers for the relay's record protection and hop tag, one
// record at a time with kept keys and contexts: what sealing, opening and
// tagging a 64- or 1200-byte record costs on this machine; and the record
// cipher and hop as the relay's protocol runs them.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sodium.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/relay/RecordAead.h"
#include "engine/relay/RelayHop.h"
#include "engine/relay/RelayWire.h"

namespace {

// Times authenticated encryption and tagging by running one record per iteration through
// libsodium, OpenSSL or the engine's own classes. Material holds the key, nonce, header and
// buffers that the benchmarks share, and next() must be called to move the nonce on before a new
// record is sealed. sealEach owns the Material and the loop, so a benchmark that uses it and needs
// a context tied to the key creates that context in its first iteration. Throughput is counted in
// payload bytes, which relies on the first benchmark argument being the payload size.
constexpr size_t kTag = 16;

// The sealed buffer is 16 bytes longer than the plain one, with the ciphertext first and the tag
// directly after it. The nonces start at zero and the header stays zero, while the key is random
// for each Material, so a counter that starts again at 0 in another run does not repeat a nonce
// under the same key.
struct Material {
  std::array<uint8_t, 32> key{};
  std::array<uint8_t, 12> nonce{};
  std::array<uint8_t, 24> longNonce{};
  std::array<uint8_t, 9> header{};
  std::vector<uint8_t> plain;
  std::vector<uint8_t> sealed;
  explicit Material(size_t bytes) : plain(bytes), sealed(bytes + kTag) {
    // Returns 1 when the library is already initialised, so building many Materials is fine; a
    // negative value alone is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    randombytes_buf(key.data(), key.size());
    randombytes_buf(plain.data(), plain.size());
  }
  // Writes the counter big-endian into the last 8 of the 12 nonce bytes and leaves the first 4 at
  // zero. Counter 258 (0x0102) sets byte 10 to 1 and byte 11 to 2. The long nonce gets the same 12
  // bytes at its front, and its other 12 stay zero.
  void next(uint64_t counter) {
    for (int i = 0; i < 8; ++i) nonce[4 + i] = static_cast<uint8_t>(counter >> (56 - 8 * i));
    std::copy(nonce.begin(), nonce.end(), longNonce.begin());
  }
};

void report(benchmark::State& state) {
  // Header and tag bytes are left out, so 1000 iterations at size 64 count as 64000 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Seals one record per iteration, each under the next nonce.
template <typename SealOne>
void sealEach(benchmark::State& state, SealOne sealOne) {
  Material m(static_cast<size_t>(state.range(0)));
  uint64_t counter = 0;
  for (auto _ : state) {
    // Runs inside the timed loop, so writing the nonce is part of each result, equally for every
    // cipher measured through here.
    m.next(counter++);
    sealOne(m);
    benchmark::DoNotOptimize(m.sealed.data());
  }
  report(state);
}

void BM_SodiumXChaChaSeal(benchmark::State& state) {
  sealEach(state, [](Material& m) {
    unsigned long long n = 0;
    // The combined form writes the ciphertext and then the tag into one buffer, which therefore
    // needs the extra kTag bytes.
    crypto_aead_xchacha20poly1305_ietf_encrypt(m.sealed.data(), &n, m.plain.data(), m.plain.size(), m.header.data(),
                                               m.header.size(), nullptr, m.longNonce.data(), m.key.data());
  });
}

void BM_SodiumChaChaIetfSeal(benchmark::State& state) {
  sealEach(state, [](Material& m) {
    unsigned long long n = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(m.sealed.data(), &n, m.plain.data(), m.plain.size(), m.header.data(),
                                              m.header.size(), nullptr, m.nonce.data(), m.key.data());
  });
}

void BM_SodiumAesGcmSeal(benchmark::State& state) {
  // libsodium's AES-GCM works with hardware support alone, so this has to be checked before any
  // other call to it.
  if (crypto_aead_aes256gcm_is_available() == 0) {
    state.SkipWithError("no AES instructions");
    return;
  }
  crypto_aead_aes256gcm_state precomputed;
  bool keyed = false;
  sealEach(state, [&](Material& m) {
    // The key schedule is expanded once and then reused. It happens inside the lambda because the
    // key does not exist until sealEach has made its Material.
    if (!keyed) crypto_aead_aes256gcm_beforenm(&precomputed, m.key.data());
    keyed = true;
    unsigned long long n = 0;
    crypto_aead_aes256gcm_encrypt_afternm(m.sealed.data(), &n, m.plain.data(), m.plain.size(), m.header.data(),
                                          m.header.size(), nullptr, m.nonce.data(), &precomputed);
  });
}

// One kept OpenSSL context per key; only the nonce changes per record.
struct EvpAead {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // Sets the cipher and key and leaves the nonce out; the null cipher and key in later init calls
  // mean "keep these".
  EvpAead(const EVP_CIPHER* cipher, const uint8_t* key, bool encrypt) {
    if (ctx == nullptr || EVP_CipherInit_ex(ctx, cipher, nullptr, key, nullptr, encrypt ? 1 : 0) != 1) {
      throw std::runtime_error("cipher context");
    }
  }
  ~EvpAead() { EVP_CIPHER_CTX_free(ctx); }
  // The destructor frees the context, so a copy would free it twice.
  EvpAead(const EvpAead&) = delete;
  EvpAead& operator=(const EvpAead&) = delete;
  void seal(Material& m) {
    int n = 0;
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, m.nonce.data());
    // A null output buffer makes this input associated data: it is authenticated but not
    // encrypted. It has to come before the text.
    EVP_EncryptUpdate(ctx, nullptr, &n, m.header.data(), static_cast<int>(m.header.size()));
    EVP_EncryptUpdate(ctx, m.sealed.data(), &n, m.plain.data(), static_cast<int>(m.plain.size()));
    EVP_EncryptFinal_ex(ctx, m.sealed.data() + n, &n);
    // The tag can be read just after the final call, and is placed right behind the ciphertext as
    // libsodium does.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, kTag, m.sealed.data() + m.plain.size());
  }
  bool open(Material& m) {
    int n = 0;
    EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, m.nonce.data());
    EVP_DecryptUpdate(ctx, nullptr, &n, m.header.data(), static_cast<int>(m.header.size()));
    EVP_DecryptUpdate(ctx, m.plain.data(), &n, m.sealed.data(), static_cast<int>(m.plain.size()));
    // The expected tag must be set before the final call, which is the one that compares it.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, kTag, m.sealed.data() + m.plain.size());
    // The plaintext buffer has already been written by now, so its content counts as authentic
    // just when this returns true.
    return EVP_DecryptFinal_ex(ctx, m.plain.data() + n, &n) == 1;
  }
  // A tag over `m.sealed` as associated data alone (GMAC when the cipher is GCM).
  void tagOnly(Material& m, uint8_t* tag) {
    int n = 0;
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, m.nonce.data());
    EVP_EncryptUpdate(ctx, nullptr, &n, m.sealed.data(), static_cast<int>(m.sealed.size()));
    // There is no text, so there is nothing to write out; the final call just completes the tag.
    EVP_EncryptFinal_ex(ctx, nullptr, &n);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, kTag, tag);
  }
};

void BM_EvpAesGcmSeal(benchmark::State& state) {
  std::optional<EvpAead> aead;
  sealEach(state, [&](Material& m) {
    // Created in the first iteration, when the key is first at hand, and kept for the rest of the
    // run.
    if (!aead) aead.emplace(EVP_aes_256_gcm(), m.key.data(), true);
    aead->seal(m);
  });
}

void BM_EvpAesGcmOpen(benchmark::State& state) {
  Material m(static_cast<size_t>(state.range(0)));
  EvpAead sealer(EVP_aes_256_gcm(), m.key.data(), true);
  // A context works in one direction, so opening needs one of its own under the same key.
  EvpAead opener(EVP_aes_256_gcm(), m.key.data(), false);
  // One record is sealed ahead of the loop and opened again and again. Opening writes to the plain
  // buffer and leaves the sealed one as it was, so the nonce must stay as it is.
  m.next(1);
  sealer.seal(m);
  for (auto _ : state) {
    if (!opener.open(m)) state.SkipWithError("did not open");
    benchmark::DoNotOptimize(m.plain.data());
  }
  report(state);
}

void BM_EvpChaChaSeal(benchmark::State& state) {
  std::optional<EvpAead> aead;
  sealEach(state, [&](Material& m) {
    if (!aead) aead.emplace(EVP_chacha20_poly1305(), m.key.data(), true);
    aead->seal(m);
  });
}

// The record cipher as the session uses it: seal then open, per record.
void BM_RecordAeadRoundTrip(benchmark::State& state) {
  const auto cipher = static_cast<engine::relay::Aead>(state.range(1));
  Material m(static_cast<size_t>(state.range(0)));
  engine::relay::Key key{};
  std::copy(m.key.begin(), m.key.end(), key.begin());
  engine::relay::RecordAead aead(cipher, key);
  uint64_t counter = 0;
  for (auto _ : state) {
    m.next(counter++);
    aead.seal(m.nonce, m.header, m.plain, m.sealed.data());
    // Opens under the nonce and header just used to seal; a change to either would make the check
    // fail.
    if (!aead.open(m.nonce, m.header, m.sealed, m.plain.data())) state.SkipWithError("did not open");
    benchmark::DoNotOptimize(m.plain.data());
  }
  report(state);
}

// The record cipher's seal alone (the round trip less this is the open).
void BM_RecordAeadSeal(benchmark::State& state) {
  const auto cipher = static_cast<engine::relay::Aead>(state.range(1));
  engine::relay::Key key{};
  std::optional<engine::relay::RecordAead> aead;
  sealEach(state, [&](Material& m) {
    if (!aead) {
      std::copy(m.key.begin(), m.key.end(), key.begin());
      aead.emplace(cipher, key);
    }
    aead->seal(m.nonce, m.header, m.plain, m.sealed.data());
  });
}

// The hop as peer and relay run it: a Data datagram signed by one end and
// admitted by the other, under either hop cipher.
void BM_HopSignAndAdmit(benchmark::State& state) {
  const auto cipher = static_cast<engine::relay::Aead>(state.range(1));
  // The AES case runs just where fastestAead() picks AES itself, which serves here as the test for
  // hardware support.
  if (cipher == engine::relay::Aead::Aes256Gcm && engine::relay::RelayKeys::fastestAead() != cipher) {
    state.SkipWithError("no AES instructions");
    return;
  }
  Material m(static_cast<size_t>(state.range(0)));
  engine::relay::Key bindKey{};
  std::copy(m.key.begin(), m.key.end(), bindKey.begin());
  // Both hops are made from the same bind key and number and differ in their side alone, so that
  // one can admit what the other signed.
  engine::relay::RelayHop peer(bindKey, 1, engine::relay::HopSide::Peer, cipher);
  engine::relay::RelayHop relay(bindKey, 1, engine::relay::HopSide::Relay, cipher);
  std::vector<uint8_t> datagram;
  for (auto _ : state) {
    // Signed anew in each iteration, so every admit call sees a fresh datagram; the buffer is
    // reused.
    engine::relay::RelayWire::data(0, m.plain, peer, datagram);
    const auto parsed = engine::relay::RelayWire::parse(datagram);
    if (!parsed || !relay.admit(*parsed)) state.SkipWithError("not admitted");
  }
  report(state);
}

// Hop tag candidates over a whole datagram.
void BM_TagSodiumBlake2b(benchmark::State& state) {
  Material m(static_cast<size_t>(state.range(0)));
  std::array<uint8_t, kTag> tag{};
  for (auto _ : state) {
    // Keyed hashing needs no nonce, so this loop has no counter, unlike the GMAC one.
    crypto_generichash(tag.data(), tag.size(), m.plain.data(), m.plain.size(), m.key.data(), m.key.size());
    benchmark::DoNotOptimize(tag.data());
  }
  report(state);
}

void BM_TagEvpGmac(benchmark::State& state) {
  Material m(static_cast<size_t>(state.range(0)));
  // Also shortens the sealed buffer from size + 16 to size bytes, so that tagOnly covers exactly
  // the size being reported.
  m.sealed = m.plain;
  EvpAead aead(EVP_aes_256_gcm(), m.key.data(), true);
  std::array<uint8_t, kTag> tag{};
  uint64_t counter = 0;
  for (auto _ : state) {
    m.next(counter++);
    aead.tagOnly(m, tag.data());
    benchmark::DoNotOptimize(tag.data());
  }
  report(state);
}

BENCHMARK(BM_SodiumXChaChaSeal)->Arg(64)->Arg(1200);
BENCHMARK(BM_SodiumChaChaIetfSeal)->Arg(64)->Arg(1200);
BENCHMARK(BM_SodiumAesGcmSeal)->Arg(64)->Arg(1200);
BENCHMARK(BM_EvpAesGcmSeal)->Arg(64)->Arg(1200);
BENCHMARK(BM_EvpAesGcmOpen)->Arg(64)->Arg(1200);
BENCHMARK(BM_EvpChaChaSeal)->Arg(64)->Arg(1200);
// The product gives four runs: both sizes with both cipher values.
BENCHMARK(BM_RecordAeadRoundTrip)->ArgsProduct({{64, 1200}, {1, 2}});
BENCHMARK(BM_RecordAeadSeal)->ArgsProduct({{64, 1200}, {1, 2}});
BENCHMARK(BM_HopSignAndAdmit)->ArgsProduct({{64, 1200}, {1, 2}});
BENCHMARK(BM_TagSodiumBlake2b)->Arg(64)->Arg(1250);
BENCHMARK(BM_TagEvpGmac)->Arg(64)->Arg(1250);

}  // namespace
