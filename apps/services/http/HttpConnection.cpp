#include "apps/services/http/HttpConnection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <array>
#include <exception>

namespace services {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;

namespace {

// How long, and how much, a refused client may still send before the close.
constexpr std::chrono::milliseconds kDrainTime{1'000};
constexpr std::size_t kDrainBytes = 64 * 1024;

// Errors that mean the client went away or ran out of time: closed without an answer.
bool clientGone(const beast::error_code& error) {
  return error == http::error::end_of_stream || error == http::error::partial_message ||
         error == beast::error::timeout || error == asio::error::eof || error == asio::error::operation_aborted ||
         error == asio::error::connection_reset || error == asio::error::broken_pipe ||
         error == asio::error::bad_descriptor;
}

}  // namespace

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, const HttpConnectionContext& context,
                               ConnectionGate::Ticket ticket, std::string remoteAddress)
    : stream_(std::move(socket)),
      buffer_(context.limits.maxHeaderBytes + context.limits.maxBodyBytes + 4096),
      context_(context),
      ticket_(std::move(ticket)),
      remoteAddress_(std::move(remoteAddress)) {}

void HttpConnection::start() {
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->readHeader(); });
}

void HttpConnection::closeSoon() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
}

void HttpConnection::readHeader() {
  parser_.emplace();
  parser_->header_limit(static_cast<std::uint32_t>(context_.limits.maxHeaderBytes));
  parser_->body_limit(context_.limits.maxBodyBytes);
  stream_.expires_after(context_.limits.headerTimeout);
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHeader(error); });
}

void HttpConnection::onHeader(beast::error_code error) {
  if (error == http::error::body_limit) return refuse(413);
  if (clientGone(error)) return close();
  if (error) return refuse(400);
  if (parser_->is_done()) return answer();
  // A client that waits for permission to send its body gets it now.
  const auto expect = parser_->get().find(http::field::expect);
  if (expect != parser_->get().end() && beast::iequals(expect->value(), "100-continue")) {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    stream_.expires_after(context_.limits.writeTimeout);
    asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                      [self = shared_from_this()](beast::error_code sent, std::size_t) {
                        if (sent) return self->close();
                        self->readBody();
                      });
    return;
  }
  readBody();
}

void HttpConnection::readBody() {
  stream_.expires_after(context_.limits.bodyTimeout);
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code error, std::size_t) { self->onBody(error); });
}

void HttpConnection::onBody(beast::error_code error) {
  if (error == http::error::body_limit) return refuse(413);
  if (clientGone(error)) return close();
  if (error) return refuse(400);
  answer();
}

HttpRequest HttpConnection::partialRequest() const {
  HttpRequest request;
  request.remoteAddress = remoteAddress_;
  if (!parser_ || !parser_->is_header_done()) return request;
  const auto& message = parser_->get();
  request.method = std::string(message.method_string().data(), message.method_string().size());
  const std::string_view target(message.target().data(), message.target().size());
  request.path = PercentDecode(target.substr(0, target.find('?')));
  return request;
}

void HttpConnection::answer() {
  const auto& message = parser_->get();
  const auto target = message.target();
  if (target.empty() || target.front() != '/') return refuse(400);
  HttpRequest request = partialRequest();
  for (const auto& field : message) {
    request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  request.body = std::move(parser_->get().body());
  // HEAD is answered as GET without the body.
  headRequest_ = request.method == "HEAD";
  if (headRequest_) request.method = "GET";
  const bool last = !parser_->keep_alive();
  HttpReply reply;
  try {
    reply = context_.handler(request);
  } catch (const std::exception&) {
    reply = context_.refusal(500, request);
  }
  send(reply, last);
}

void HttpConnection::send(const HttpReply& reply, bool last) {
  response_ = {};
  response_.version(parser_ ? parser_->get().version() : 11);
  response_.result(static_cast<unsigned>(reply.status));
  for (const auto& [name, value] : reply.headers) response_.set(name, value);
  if (!reply.body.empty()) {
    response_.set(http::field::content_type, "application/json");
    response_.body() = reply.body;
  }
  response_.keep_alive(!last);
  response_.prepare_payload();
  if (headRequest_) response_.body().clear();  // the length stays that of the GET answer
  stream_.expires_after(context_.limits.writeTimeout);
  http::async_write(stream_, response_, [self = shared_from_this(), last](beast::error_code error, std::size_t) {
    self->onSent(last, error);
  });
}

void HttpConnection::onSent(bool last, beast::error_code error) {
  if (error) return close();
  if (last) return drainThenClose();
  headRequest_ = false;
  readHeader();
}

void HttpConnection::refuse(int status) {
  headRequest_ = false;
  send(context_.refusal(status, partialRequest()), true);
}

void HttpConnection::drainThenClose() {
  beast::error_code ignored;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  stream_.expires_after(kDrainTime);
  drain(0);
}

void HttpConnection::drain(std::size_t drained) {
  stream_.async_read_some(asio::buffer(drainBuffer_),
                          [self = shared_from_this(), drained](beast::error_code error, std::size_t n) {
                            if (error || drained + n >= kDrainBytes) return self->close();
                            self->drain(drained + n);
                          });
}

void HttpConnection::close() {
  beast::error_code ignored;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  stream_.close();
}

}  // namespace services
