#pragma once
// The HTTP side of the services client (internal to engine/services).
//
// Calls run one after another on a worker thread owned by the connection;
// each answer is posted to the World's main-thread queue and handed to its
// completion there. Completions live on the main thread only: the worker
// sees plain request data, never a task. When the connection is destroyed
// (with its Services) or the World's queue is closed, pending completions are
// dropped without running.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/ServicesException.h"
#include "engine/services/ServicesSettings.h"

namespace httplib {
class Client;
}

namespace engine {

struct ServiceRequest {
  enum class Method { Get, Post, Delete };
  Method method = Method::Get;
  // Path and query, already percent-encoded.
  std::string path;
  // Sent as JSON with POST.
  nlohmann::json body = nlohmann::json::object();
  // Bearer token; empty sends none.
  std::string token;
};

struct ServiceResponse {
  int status = 0;
  // The JSON answer; null for an empty body.
  nlohmann::json body;
};

struct ServiceFailure {
  ServicesErrorReason reason = ServicesErrorReason::Unknown;
  std::string message;
  int status = 0;  // 0 when no answer came
};

using ServiceOutcome = std::variant<ServiceResponse, ServiceFailure>;

class ServiceConnection {
 public:
  using Completion = std::function<void(ServiceOutcome)>;

  // `endpoint` must come from ParseServicesUrl.
  ServiceConnection(std::shared_ptr<MainThreadQueue> queue, const ServicesEndpoint& endpoint,
                    const ServicesSettings& settings);
  ~ServiceConnection();
  ServiceConnection(const ServiceConnection&) = delete;
  ServiceConnection& operator=(const ServiceConnection&) = delete;

  // Main thread. Queues the call; `done` runs on the main thread later (a
  // body that cannot be sent, such as ill-formed UTF-8 text, fails the call
  // with InvalidArgument).
  void send(ServiceRequest request, Completion done);

  // Percent-encodes one path segment.
  static std::string encodeSegment(const std::string& text);

 private:
  struct Job {
    uint64_t id;
    ServiceRequest::Method method;
    std::string path;
    std::string body;
    std::string token;
  };

  void run();
  ServiceOutcome perform(const Job& job);
  void complete(uint64_t id, ServiceOutcome outcome);

  std::shared_ptr<MainThreadQueue> queue_;
  std::unique_ptr<httplib::Client> http_;
  // Expires with the connection; posted answers check it before touching it.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  // What the worker copies into posted answers (never alive_ itself, which
  // the destructor resets while the worker may be running).
  const std::weak_ptr<char> aliveToken_ = alive_;

  // Main thread only.
  std::unordered_map<uint64_t, Completion> pending_;
  uint64_t nextId_ = 1;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::atomic<bool> finished_{false};
  std::thread worker_;
};

}  // namespace engine
