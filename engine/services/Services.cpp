/*
 * Builds the parts of the services client around one shared context and controls when the network
 * connection exists. Construction makes no connection: Initialize() checks the address and only
 * then creates it in the context, where the other parts can reach it. Both outcomes come back as
 * Tasks that are already complete.
 */
#include "engine/services/Services.h"

#include "engine/core/World.h"
#include "engine/services/ServicesContext.h"
#include "engine/services/ServicesInitializationException.h"

namespace engine {

Services::Services(World& world, PlayerPrefs& prefs, ServicesSettings settings)
    : Services(world.mainThreadQueue(), world.log(), prefs, std::move(settings)) {}

// The parts keep to this order because each is given *context_, and lobbies and relay also
// *authentication_. The context lives on the heap, so its address stays fixed.
Services::Services(std::shared_ptr<MainThreadQueue> queue, Log& log, PlayerPrefs& prefs, ServicesSettings settings)
    : context_(std::make_unique<ServicesContext>(ServicesContext{std::move(queue), log, prefs, std::move(settings), {}})),
      authentication_(std::make_unique<Authentication>(*context_)),
      lobbies_(std::make_unique<Lobbies>(*context_, *authentication_)),
      relay_(std::make_unique<Relay>(*context_, *authentication_)) {}

// The connection goes first: its worker stops and no completion can reach
// the parts destroyed after it.
Services::~Services() { context_->connection.reset(); }

Task<void> Services::Initialize() {
  // An existing connection is kept, along with its pending calls.
  if (context_->connection) return Task<void>::fromValue({});
  const auto endpoint = ParseServicesUrl(context_->settings.url);
  if (!endpoint) {
    return Task<void>::fromException(std::make_exception_ptr(ServicesInitializationException(
        ServicesErrorReason::InvalidConfiguration,
        "The game services address is not a valid http:// or https:// URL.")));
  }
  // Reached only with a valid endpoint, so after a failure the connection is still null and
  // IsInitialized() stays false.
  context_->connection = std::make_unique<ServiceConnection>(context_->queue, *endpoint, context_->settings);
  context_->log.info("Game services: using " + endpoint->scheme + "://" + endpoint->host + ":" +
                     std::to_string(endpoint->port));
  return Task<void>::fromValue({});
}

bool Services::IsInitialized() const { return context_->connection != nullptr; }

const ServicesSettings& Services::settings() const { return context_->settings; }

}  // namespace engine
