#pragma once
// Failure of the services' initialisation (a bad service address).

#include "engine/services/ServicesException.h"

namespace engine {

class ServicesInitializationException : public ServicesException {
 public:
  using ServicesException::ServicesException;
};

}  // namespace engine
