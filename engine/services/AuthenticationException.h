#pragma once
// Failure of a sign-in.

#include "engine/services/ServicesException.h"

namespace engine {

class AuthenticationException : public ServicesException {
 public:
  using ServicesException::ServicesException;
};

}  // namespace engine
