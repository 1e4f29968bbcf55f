#pragma once
// What the parts of one Services object share (internal to engine/services).

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/ServiceConnection.h"
#include "engine/services/ServicesSettings.h"

namespace engine {

struct ServicesContext {
  std::shared_ptr<MainThreadQueue> queue;
  Log& log;
  PlayerPrefs& prefs;
  ServicesSettings settings;
  // Made by Initialize once the address is known to be good.
  std::unique_ptr<ServiceConnection> connection;
};

}  // namespace engine
