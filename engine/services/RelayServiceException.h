#pragma once
// Failure of a relay call: refused by the relay service, no answer (network
// errors and time-outs), or not signed in (reason Unauthorized). Also thrown
// by SetRelayServerData (InvalidArgument) for relay data it cannot use.

#include "engine/services/ServicesException.h"

namespace engine {

class RelayServiceException : public ServicesException {
 public:
  using ServicesException::ServicesException;
};

}  // namespace engine
