/*
 * Runs HTTP calls one at a time on a worker thread and brings every outcome back to the main
 * thread. send() keeps the completion in pending_ under an id and queues a plain Job; run() takes
 * the job, perform() turns the reply into a ServiceOutcome, and complete() posts a closure that
 * looks the id up again. Since pending_ and nextId_ are touched only on the main thread, mutex_
 * guards just jobs_ and stopping_. Shutdown relies on order: the alive token expires first, then
 * the worker is told to stop, then it is joined.
 */
#include "engine/services/ServiceConnection.h"

#include <httplib.h>

#include <chrono>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr std::size_t kMaxMessageBytes = 512;

// Reason judged from the status alone, used until refusal() finds a more exact one in the body.
// Only 500 itself is InternalError: 503 gives ServiceUnavailable, while an unlisted 418 or 302
// gives Unknown.
ServicesErrorReason reasonForStatus(int status) {
  switch (status) {
    case 400: return ServicesErrorReason::InvalidArgument;
    case 401: return ServicesErrorReason::Unauthorized;
    case 403: return ServicesErrorReason::Forbidden;
    case 404: return ServicesErrorReason::NotFound;
    case 413: return ServicesErrorReason::PayloadTooLarge;
    case 429: return ServicesErrorReason::RateLimited;
    case 500: return ServicesErrorReason::InternalError;
    default: return status >= 500 ? ServicesErrorReason::ServiceUnavailable : ServicesErrorReason::Unknown;
  }
}

ServiceFailure noAnswer(httplib::Error error) {
  switch (error) {
    case httplib::Error::ConnectionTimeout:
    // Any failed read counts as a time-out here, so a connection lost in mid-reply that surfaces
    // as Error::Read is also reported as Timeout.
    case httplib::Error::Read:
      return {ServicesErrorReason::Timeout, "The game services did not answer in time.", 0};
    case httplib::Error::Connection:
      return {ServicesErrorReason::NetworkError, "Could not connect to the game services.", 0};
    default:
      return {ServicesErrorReason::NetworkError,
              "The connection to the game services failed (" + httplib::to_string(error) + ").", 0};
  }
}

// The service's own message, if it is readable text of a sensible length.
std::string serviceMessage(const nlohmann::json& error, int status) {
  auto it = error.find("message");
  if (it != error.end() && it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    // A missing, non-string, empty or ill-formed message falls through to the generic text, so the
    // result is never empty.
    if (!text.empty() && Utf8::isValid(text)) return std::string(Utf8::truncateBytes(text, kMaxMessageBytes));
  }
  return "The game services refused the request (HTTP " + std::to_string(status) + ").";
}

ServiceFailure refusal(int status, const std::string& body) {
  ServiceFailure failure{reasonForStatus(status), {}, status};
  // With exceptions off, a body that is not JSON, such as a proxy's HTML page, parses to a
  // discarded value. That is not an object, so the status alone then decides both reason and
  // message.
  const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  // Points into `parsed`, so it must not outlive it; serviceMessage() copies the text out.
  const nlohmann::json* error = nullptr;
  if (parsed.is_object()) {
    auto it = parsed.find("error");
    if (it != parsed.end() && it->is_object()) error = &*it;
  }
  if (error) {
    auto reason = error->find("reason");
    if (reason != error->end() && reason->is_string()) {
      const auto known = ParseServicesErrorReason(reason->get_ref<const std::string&>());
      // A known name beats the status: 404 with "LobbyNotFound" becomes LobbyNotFound, while 404
      // with an unfamiliar name stays NotFound.
      if (known != ServicesErrorReason::Unknown) failure.reason = known;
    }
    failure.message = serviceMessage(*error, status);
  } else {
    failure.message = serviceMessage(nlohmann::json::object(), status);
  }
  return failure;
}

// httplib takes time-outs as whole seconds plus leftover microseconds: 2500 ms is 2,500,000 µs,
// which splits into {2, 500000}.
template <class Duration>
std::pair<time_t, time_t> secondsAndMicros(Duration duration) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
  return {static_cast<time_t>(micros / 1'000'000), static_cast<time_t>(micros % 1'000'000)};
}

}  // namespace

ServiceConnection::ServiceConnection(std::shared_ptr<MainThreadQueue> queue, const ServicesEndpoint& endpoint,
                                     const ServicesSettings& settings)
    : queue_(std::move(queue)),
      http_(std::make_unique<httplib::Client>(endpoint.scheme + "://" + endpoint.host + ":" +
                                              std::to_string(endpoint.port))) {
  const auto [connectSeconds, connectMicros] = secondsAndMicros(settings.connectTimeout);
  const auto [requestSeconds, requestMicros] = secondsAndMicros(settings.requestTimeout);
  http_->set_connection_timeout(connectSeconds, connectMicros);
  http_->set_read_timeout(requestSeconds, requestMicros);
  http_->set_write_timeout(requestSeconds, requestMicros);
  // Paths arrive already percent-encoded (see encodeSegment), so httplib must send them as given.
  http_->set_url_encode(false);
  // Each call opens its own connection, so connectTimeout applies to every call and none can pick
  // up a socket the server closed while idle.
  http_->set_keep_alive(false);
  // Started last, because run() uses the client, the mutex and the queue at once; the time-outs
  // must be set before the worker can make a call.
  worker_ = std::thread([this] { run(); });
}

ServiceConnection::~ServiceConnection() {
  // Answers already posted hold a raw `this`; once the token has expired they return without
  // touching it.
  alive_.reset();
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the worker cannot miss it between testing its wait condition and
    // falling asleep.
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Cut a call in progress short rather than wait for its time-out; repeated
  // because a call may be just starting when the first stop lands.
  while (!finished_) {
    http_->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // finished_ only says that the loop has ended; the thread must still be joined, as destroying a
  // joinable std::thread terminates the program.
  worker_.join();
}

void ServiceConnection::send(ServiceRequest request, Completion done) {
  const uint64_t id = nextId_++;
  // Stored before the body is serialised, so the failure path below can report through complete()
  // just as the worker does.
  pending_.emplace(id, std::move(done));
  Job job{id, request.method, std::move(request.path), {}, std::move(request.token)};
  if (job.method == ServiceRequest::Method::Post) {
    try {
      // nlohmann's dump() throws on strings that are not UTF-8. Get and Delete skip this step and
      // ignore request.body.
      job.body = request.body.dump();
    } catch (const nlohmann::json::exception&) {
      complete(id, ServiceFailure{ServicesErrorReason::InvalidArgument, "The request holds text that is not valid UTF-8.", 0});
      return;
    }
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ServiceConnection::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // The condition covers spurious wake-ups as well as notifications sent while the worker was
      // busy with a call.
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Tested before taking a job, so stopping wins over queued work.
      if (stopping_) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs with the mutex released, so send() never waits for the network.
    complete(job.id, perform(job));
  }
  // Must stay the worker's last access to the object: the destructor loops until it sees this.
  finished_ = true;
}

ServiceOutcome ServiceConnection::perform(const Job& job) {
  httplib::Headers headers{{"Accept", "application/json"}};
  if (!job.token.empty()) headers.emplace("Authorization", "Bearer " + job.token);

  const auto send = [&] {
    switch (job.method) {
      case ServiceRequest::Method::Get: return http_->Get(job.path, headers);
      case ServiceRequest::Method::Post: return http_->Post(job.path, headers, job.body, "application/json");
      // Delete leaves the switch and shares the return below it, so every path of the lambda
      // returns a result.
      case ServiceRequest::Method::Delete: break;
    }
    return http_->Delete(job.path, headers);
  };
  const httplib::Result result = send();
  if (!result) return noAnswer(result.error());

  const int status = result->status;
  // httplib does not follow redirects unless told to, so a 302 also ends up here as a refusal.
  if (status < 200 || status >= 300) return refusal(status, result->body);
  ServiceResponse response{status, nullptr};
  if (!result->body.empty()) {
    response.body = nlohmann::json::parse(result->body, nullptr, false);
    // The failure keeps the real status, which tells it apart from no answer (status 0); the
    // server may already have acted on the request.
    if (response.body.is_discarded()) {
      return ServiceFailure{ServicesErrorReason::InvalidResponse, "The game services sent an unreadable answer.",
                            status};
    }
  }
  return response;
}

// Called from the worker and, for a body that cannot be serialised, from send(). It touches only
// queue_ and aliveToken_ directly; the rest waits for the posted closure.
void ServiceConnection::complete(uint64_t id, ServiceOutcome outcome) {
  queue_->post([this, alive = aliveToken_, id, outcome = std::move(outcome)]() mutable {
    if (alive.expired()) return;
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // Moved out and erased before the call, so `done` may send another request, which can rehash
    // pending_, or destroy the connection. Nothing after the call touches a member.
    Completion done = std::move(it->second);
    pending_.erase(it);
    done(std::move(outcome));
  });
}

// Works on bytes, so "a b/ç" in UTF-8 becomes "a%20b%2F%C3%A7". As "/" is encoded too, pass single
// segments, not a whole path.
std::string ServiceConnection::encodeSegment(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // char may be signed; without the cast, bytes from 0x80 up could give a negative index into
    // kDigits.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kDigits[byte >> 4]);
      out.push_back(kDigits[byte & 0x0F]);
    }
  }
  return out;
}

}  // namespace engine
