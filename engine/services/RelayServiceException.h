#pragma once
// Failure of a relay call: refused by the relay service, or no answer.

#include "engine/services/ServicesException.h"

namespace engine {

class RelayServiceException : public ServicesException {
 public:
  using ServicesException::ServicesException;
};

}  // namespace engine
