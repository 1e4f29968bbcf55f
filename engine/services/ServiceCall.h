#pragma once
// One call of a signed-in player to a service (internal to engine/services):
// sent on the connection, answered on the main thread, and completed as a
// Task with `read`'s view of the answer. Every failure becomes an exception
// of the service's kind E (a ServicesException): not signed in
// (Unauthorized), no answer, the service's refusal, or an answer `read`
// cannot use (it throws E itself). A refused token signs the player out.

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "engine/services/ServicesContext.h"

namespace engine {

template <class T>
using ServiceReader = std::function<typename Task<T>::Value(const nlohmann::json&)>;

struct ServiceCaller {
  ServicesContext& context;
  bool signedIn = false;
  std::string token;
  std::function<void()> signOut;
  // The message of the failure when not signed in.
  const char* notSignedIn = "Not signed in.";
};

class Authentication;

// The caller for the player signed in (or not) with `authentication`.
ServiceCaller SignedInCaller(ServicesContext& context, Authentication& authentication, const char* notSignedIn);

template <class E, class T>
Task<T> SendServiceCall(const ServiceCaller& caller, ServiceRequest request, ServiceReader<T> read) {
  if (!caller.signedIn || !caller.context.connection) {
    return Task<T>::fromException(std::make_exception_ptr(E(ServicesErrorReason::Unauthorized, caller.notSignedIn)));
  }
  request.token = caller.token;
  TaskSource<T> source;
  caller.context.connection->send(
      std::move(request), [signOut = caller.signOut, source, read = std::move(read)](ServiceOutcome outcome) mutable {
        if (const auto* failure = std::get_if<ServiceFailure>(&outcome)) {
          // The service no longer knows this player (it restarted, say).
          if (failure->reason == ServicesErrorReason::InvalidToken) signOut();
          source.setException(std::make_exception_ptr(E(failure->reason, failure->message)));
          return;
        }
        std::optional<typename Task<T>::Value> value;
        try {
          value = read(std::get<ServiceResponse>(outcome).body);
        } catch (const E&) {
          source.setException(std::current_exception());
          return;
        }
        source.setValue(std::move(*value));
      });
  return source.task();
}

}  // namespace engine
