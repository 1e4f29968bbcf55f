#pragma once
// A TCP connection to a local server that sends exactly the bytes it is given,
// from a chosen loopback address (any of 127.0.0.0/8), so a test can play a
// slow, silent or lying client from as many addresses as it needs.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace services::testing {

// The loopback address 127.0.x.y for a number 1..65'000 (1 is 127.0.0.1).
std::string LoopbackAddress(int number);

// A complete HTTP/1.1 request with a Content-Length (and a bearer token
// unless empty), for a keep-alive connection.
std::string RequestText(std::string_view method, std::string_view path, std::string_view body = {},
                        std::string_view token = {});

class RawConnection {
 public:
  // Connects from `from` to 127.0.0.1:port; connected() says whether it worked.
  RawConnection(int port, const std::string& from = "127.0.0.1");
  ~RawConnection();
  RawConnection(RawConnection&& other) noexcept;
  RawConnection& operator=(RawConnection&&) = delete;
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False once the server has stopped taking bytes (closed or reset).
  bool send(std::string_view bytes);

  struct Response {
    int status = 0;
    std::string head;
    std::string body;
  };
  // Reads one response (up to its Content-Length); none when the connection
  // ends first or nothing complete arrives within `wait`.
  std::optional<Response> readResponse(std::chrono::milliseconds wait = std::chrono::seconds(10));
  // Whether the server ended the connection (end of stream or reset) within
  // `wait`; bytes it sent before that are skipped.
  bool closedByServer(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
  std::string pending_;
};

}  // namespace services::testing
