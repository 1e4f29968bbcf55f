#pragma once
// Failure of a lobby call: refused by the lobby service, no answer (network
// errors and time-outs), or not signed in (reason Unauthorized).

#include "engine/services/ServicesException.h"

namespace engine {

class LobbyServiceException : public ServicesException {
 public:
  using ServicesException::ServicesException;
};

}  // namespace engine
