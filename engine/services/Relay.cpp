/*
 * Each method builds a request, pairs it with the sign-in state of that moment and names the
 * RelayCodec function that reads the answer. Nothing is kept between calls, so a host must hold on
 * to its allocation id to ask for the join code later.
 */
#include "engine/services/Relay.h"

#include "engine/services/Authentication.h"
#include "engine/services/RelayCodec.h"
#include "engine/services/RelayServiceException.h"
#include "engine/services/ServiceCall.h"
#include "engine/services/ServicesContext.h"

namespace engine {

namespace {

template <class T>
Task<T> call(const ServiceCaller& caller, ServiceRequest request, ServiceReader<T> read) {
  // Must name the type RelayCodec throws, the only one SendServiceCall turns into a failed task
  // when reading goes wrong.
  return SendServiceCall<RelayServiceException, T>(caller, std::move(request), std::move(read));
}

}  // namespace

Relay::Relay(ServicesContext& context, Authentication& authentication)
    : context_(context), authentication_(authentication) {}

ServiceCaller Relay::caller() const {
  return SignedInCaller(context_, authentication_, "Not signed in: sign in before using the relay.");
}

Task<Allocation> Relay::CreateAllocation(int maxConnections) {
  // The double braces make an object with one member; a single pair would become a two-element
  // array.
  ServiceRequest request{ServiceRequest::Method::Post, "/v1/relay/allocations", {{"maxConnections", maxConnections}}};
  return call<Allocation>(caller(), std::move(request), &RelayCodec::allocation);
}

Task<std::string> Relay::GetJoinCode(const std::string& allocationId) {
  ServiceRequest request{ServiceRequest::Method::Get,
                         "/v1/relay/allocations/" + ServiceConnection::encodeSegment(allocationId) + "/joincode"};
  return call<std::string>(caller(), std::move(request), &RelayCodec::joinCode);
}

// Inside the class the plain name JoinAllocation means this method, so the record type needs its
// namespace.
Task<engine::JoinAllocation> Relay::JoinAllocation(const std::string& joinCode) {
  ServiceRequest request{ServiceRequest::Method::Post, "/v1/relay/join", {{"joinCode", joinCode}}};
  return call<engine::JoinAllocation>(caller(), std::move(request), &RelayCodec::joinAllocation);
}

}  // namespace engine
