#pragma once
// One accepted connection of HttpServer: reads requests one after another
// (keep-alive), each under the server's deadlines and size limits, hands
// them to the handler and writes the replies. All its work runs on its own
// loop (one thread); nothing blocks, so an idle or slow connection costs no thread.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <array>
#include <memory>
#include <optional>

#include "apps/services/http/ConnectionGate.h"
#include "apps/services/http/HttpServer.h"

namespace services {

// What every connection of one server shares; it outlives them.
struct HttpConnectionContext {
  const HttpLimits& limits;
  const HttpServer::Handler& handler;
  const HttpServer::Refusal& refusal;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(boost::asio::ip::tcp::socket socket, const HttpConnectionContext& context,
                 ConnectionGate::Ticket ticket, std::string remoteAddress);

  void start();
  // Closes the connection from any thread (the server is stopping).
  void closeSoon();

 private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
  using Response = boost::beast::http::response<boost::beast::http::string_body>;

  void readHeader();
  void onHeader(boost::beast::error_code error);
  void readBody();
  void onBody(boost::beast::error_code error);
  void answer();
  // Writes `reply`; then reads the next request, or closes when `last`.
  void send(const HttpReply& reply, bool last);
  void onSent(bool last, boost::beast::error_code error);
  // Answers a refused request and closes.
  void refuse(int status);
  // Reads and drops what the client still sends for a moment, so closing
  // does not reset the connection before the client has read the answer.
  void drainThenClose();
  void drain(std::size_t drained);
  void close();
  HttpRequest partialRequest() const;

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  Response response_;
  const HttpConnectionContext& context_;
  ConnectionGate::Ticket ticket_;
  std::string remoteAddress_;
  bool headRequest_ = false;
  std::array<char, 4096> drainBuffer_{};
};

}  // namespace services
