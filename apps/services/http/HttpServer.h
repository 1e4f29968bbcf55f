#pragma once
// An event-driven HTTP/1.1 server: a few threads run every connection's reads
// and writes as they become possible, so a connection that is slow, idle
// between keep-alive requests or trickling bytes holds no thread.
//
// What it refuses before the handler sees a request, answered through the
// refusal callback and followed by closing the connection:
// - a request that cannot be parsed (400);
// - a body over maxBodyBytes, whatever its transfer encoding (413): a
//   Content-Length over the limit is refused at the header, and a chunked
//   body as soon as its chunk sizes pass the limit, before those bytes are read.
// Closed without an answer: a header not complete within headerTimeout
// (counted from when the server starts waiting for it, so it bounds idle
// keep-alive connections too), a body not complete within bodyTimeout, a
// reply not taken within writeTimeout, and connections beyond
// maxConnectionsPerAddress from one address or maxConnections in all.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "apps/services/http/HttpMessage.h"

namespace services {

struct HttpLimits {
  std::size_t maxBodyBytes = 16 * 1024;
  std::size_t maxHeaderBytes = 16 * 1024;
  std::chrono::milliseconds headerTimeout{5'000};
  std::chrono::milliseconds bodyTimeout{10'000};
  std::chrono::milliseconds writeTimeout{10'000};
  std::size_t maxConnectionsPerAddress = 32;
  std::size_t maxConnections = 4'096;
  int listenBacklog = 1'024;
  // Threads running the connections (handlers run on them too), besides
  // the one accepting them.
  int threads = 4;
};

class HttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;
  // The answer to a request refused before the handler; `request` holds
  // what was read of it (method and path when the header was complete).
  using Refusal = std::function<HttpReply(int status, const HttpRequest& request)>;

  HttpServer(HttpLimits limits, Handler handler, Refusal refusal);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on address:port (0 picks a free port) and returns the port.
  // Throws std::runtime_error when the address cannot be bound.
  int start(const std::string& address, int port);
  // Stops accepting, closes every connection and joins the threads.
  void stop();
  bool running() const;
  std::size_t openConnections() const;

  struct Core;

 private:
  std::unique_ptr<Core> core_;
};

}  // namespace services
