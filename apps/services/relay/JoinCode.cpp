/*
 * Draws join codes from libsodium's random generator and checks the form of codes that come in.
 */
#include "apps/services/relay/JoinCode.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace services {

std::string JoinCode::generate() {
  if (sodium_init() < 0) throw std::runtime_error("the random generator failed");
  std::string code(kLength, ' ');
  // randombytes_uniform avoids the bias that a plain remainder would give some letters.
  for (char& c : code) c = kAlphabet[randombytes_uniform(static_cast<uint32_t>(kAlphabet.size()))];
  return code;
}

bool JoinCode::isWellFormed(std::string_view text) {
  return text.size() == kLength && std::all_of(text.begin(), text.end(), [](char c) {
           return kAlphabet.find(c) != std::string_view::npos;
         });
}

}  // namespace services
