#include "engine/relay/RecordAead.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <vector>

using namespace engine::relay;

namespace {

// AES-256-GCM of `plain` in one go through a fresh OpenSSL context: the
// reference the record cipher must match, ciphertext then tag.
std::vector<uint8_t> referenceSeal(const Key& key, const std::array<uint8_t, 12>& nonce,
                                   const std::vector<uint8_t>& header, const std::vector<uint8_t>& plain) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::vector<uint8_t> out(plain.size() + RecordAead::kTagBytes);
  int n = 0;
  EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce.data()), 1);
  EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), nullptr, &n, header.data(), static_cast<int>(header.size())), 1);
  EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), out.data(), &n, plain.data(), static_cast<int>(plain.size())), 1);
  int last = 0;
  EXPECT_EQ(EVP_EncryptFinal_ex(ctx.get(), out.data() + n, &last), 1);
  EXPECT_EQ(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, RecordAead::kTagBytes, out.data() + plain.size()), 1);
  return out;
}

// Short and long records take different implementations of AES-256-GCM; at
// every length either side of the switch the record is the standard cipher's,
// opens, and is refused (leaving nothing behind) once any bit of it changes.
TEST(RecordAeadTest, AesGcmRecordsOfEveryLengthAreTheStandardCipherAndOpenOnlyUnchanged) {
  if (RelayKeys::fastestAead() != Aead::Aes256Gcm) GTEST_SKIP() << "no AES instructions here";
  Key key{};
  RelayKeys::random(key);
  RecordAead aead(Aead::Aes256Gcm, key);
  std::vector<uint8_t> header(9);
  RelayKeys::random(header);
  for (const size_t bytes : {size_t{0}, size_t{1}, size_t{16}, size_t{100}, size_t{511}, size_t{512}, size_t{513},
                             size_t{1200}}) {
    SCOPED_TRACE(bytes);
    std::array<uint8_t, 12> nonce{};
    RelayKeys::random(nonce);
    std::vector<uint8_t> plain(bytes);
    RelayKeys::random(plain);
    std::vector<uint8_t> sealed(bytes + RecordAead::kTagBytes);
    aead.seal(nonce, header, plain, sealed.data());
    EXPECT_EQ(sealed, referenceSeal(key, nonce, header, plain));

    std::vector<uint8_t> opened(bytes + 1, 0xEE);
    ASSERT_TRUE(aead.open(nonce, header, sealed, opened.data()));
    EXPECT_EQ(std::vector<uint8_t>(opened.begin(), opened.end() - 1), plain);
    EXPECT_EQ(opened.back(), 0xEE) << "nothing written past the plaintext";

    for (const size_t at : {size_t{0}, sealed.size() / 2, sealed.size() - 1}) {
      auto changed = sealed;
      changed[at] ^= 0x01;
      std::fill(opened.begin(), opened.end(), 0xEE);
      EXPECT_FALSE(aead.open(nonce, header, changed, opened.data())) << "byte " << at;
      EXPECT_TRUE(std::all_of(opened.begin(), opened.end() - 1, [](uint8_t b) { return b == 0; }));
    }
    auto otherHeader = header;
    otherHeader[0] ^= 0x01;
    EXPECT_FALSE(aead.open(nonce, otherHeader, sealed, opened.data())) << "the header is authenticated";
    auto otherNonce = nonce;
    otherNonce[11] ^= 0x01;
    EXPECT_FALSE(aead.open(otherNonce, header, sealed, opened.data())) << "another nonce";
  }
}

}  // namespace
