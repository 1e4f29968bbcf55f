#pragma once
// The relay service: allocations that carry a hosted session through the
// relay, their join codes, and joining them.
//
//   Allocation allocation = co_await services.relay().CreateAllocation(5);
//   std::string code = co_await services.relay().GetJoinCode(allocation.allocationId);
//   // ... the client, given the code:
//   JoinAllocation joined = co_await services.relay().JoinAllocation(code);
//
// Every call needs a signed-in player and completes on the World's main
// thread. Every failure is a RelayServiceException: the service's refusals
// (InvalidArgument for a size outside 1..100, AllocationNotFound,
// JoinCodeNotFound, AllocationFull, TooManyAllocations, RateLimited, ...),
// NetworkError and Timeout when no answer came, and Unauthorized when not
// signed in.
//
// Service rules worth knowing: an allocation whose host never binds to the
// relay ends after 60 s; a bound one lasts while its host stays connected
// (a keep-alive time-out of 10 s by default) and ends when the host leaves.
// Once it has ended, GetJoinCode fails with AllocationNotFound, so asking
// for the join code is also a probe that the allocation still exists. Only
// the allocation's creator may ask for its code.

#include <string>

#include "engine/core/Task.h"
#include "engine/services/RelayAllocation.h"

namespace engine {

struct ServiceCaller;
struct ServicesContext;
class Authentication;

class Relay {
 public:
  Relay(ServicesContext& context, Authentication& authentication);

  // An allocation for a host and `maxConnections` clients (1..100).
  Task<Allocation> CreateAllocation(int maxConnections);
  // The allocation's join code: 6 characters, the same for its whole life.
  Task<std::string> GetJoinCode(const std::string& allocationId);
  // A client slot in the allocation named by `joinCode`.
  Task<engine::JoinAllocation> JoinAllocation(const std::string& joinCode);

 private:
  ServiceCaller caller() const;

  ServicesContext& context_;
  Authentication& authentication_;
};

}  // namespace engine
