#include "apps/services/http/HttpServer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "apps/services/http/ConnectionGate.h"
#include "apps/services/http/HttpConnection.h"

namespace services {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct HttpServer::Core {
  Core(HttpLimits limits, Handler handler, Refusal refusal)
      : limits(limits),
        handler(std::move(handler)),
        refusal(std::move(refusal)),
        gate(limits.maxConnections, limits.maxConnectionsPerAddress),
        context{this->limits, this->handler, this->refusal},
        loops(makeLoops(limits.threads + 1)) {}

  static std::vector<std::unique_ptr<asio::io_context>> makeLoops(int count) {
    std::vector<std::unique_ptr<asio::io_context>> loops;
    for (int i = 0; i < std::max(2, count); ++i) loops.push_back(std::make_unique<asio::io_context>(1));
    return loops;
  }

  void accept();
  void onAccept(const boost::system::error_code& error, tcp::socket socket);

  const HttpLimits limits;
  const Handler handler;
  const Refusal refusal;
  ConnectionGate gate;
  const HttpConnectionContext context;
  std::mutex connectionsMutex;
  std::vector<std::weak_ptr<HttpConnection>> connections;
  // One loop per thread; each connection lives on one of them, so its work
  // never hops between threads, and a busy loop delays only its own
  // connections. The first loop only accepts, so no handler holds up new
  // connections. Declared after what the connections use, so they go first.
  std::vector<std::unique_ptr<asio::io_context>> loops;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
  std::size_t nextLoop = 0;
  tcp::acceptor acceptor{*loops.front()};
  std::vector<std::thread> threads;
  std::atomic<bool> running{false};
};

void HttpServer::Core::accept() {
  asio::io_context& loop = *loops[1 + nextLoop++ % (loops.size() - 1)];
  acceptor.async_accept(loop, [this](const boost::system::error_code& error, tcp::socket socket) {
    onAccept(error, std::move(socket));
  });
}

void HttpServer::Core::onAccept(const boost::system::error_code& error, tcp::socket socket) {
  if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
  if (!error) {
    boost::system::error_code ignored;
    const tcp::endpoint remote = socket.remote_endpoint(ignored);
    const std::string address = remote.address().to_string();
    // Over a limit: closed at once, which costs the server nothing more.
    if (auto ticket = gate.admit(address)) {
      socket.set_option(tcp::no_delay(true), ignored);
      auto connection = std::make_shared<HttpConnection>(std::move(socket), context, std::move(*ticket), address);
      {
        std::lock_guard lock(connectionsMutex);
        std::erase_if(connections, [](const auto& weak) { return weak.expired(); });
        connections.push_back(connection);
      }
      connection->start();
    } else {
      socket.close(ignored);
    }
  }
  accept();
}

HttpServer::HttpServer(HttpLimits limits, Handler handler, Refusal refusal)
    : core_(std::make_unique<Core>(limits, std::move(handler), std::move(refusal))) {}

HttpServer::~HttpServer() { stop(); }

int HttpServer::start(const std::string& address, int port) {
  if (core_->running) throw std::logic_error("the HTTP server is already running");
  boost::system::error_code error;
  const auto ip = asio::ip::make_address(address, error);
  if (error) throw std::runtime_error("cannot listen on " + address + ": not an IP address");
  const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
  tcp::acceptor& acceptor = core_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  // Reuse the address after a restart; Linux still refuses a port another
  // server is listening on.
  if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(core_->limits.listenBacklog, error);
  if (error) {
    boost::system::error_code ignored;
    acceptor.close(ignored);
    throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " + error.message());
  }
  const int bound = acceptor.local_endpoint().port();
  core_->running = true;
  for (auto& loop : core_->loops) {
    loop->restart();
    core_->keepRunning.push_back(asio::make_work_guard(*loop));
  }
  core_->accept();
  for (auto& loop : core_->loops) core_->threads.emplace_back([&io = *loop] { io.run(); });
  return bound;
}

void HttpServer::stop() {
  if (!core_->running.exchange(false)) return;
  // The acceptor belongs to the loop's threads: closed there, and waited for,
  // so nothing connects once stop() returns.
  std::promise<void> closed;
  asio::post(*core_->loops.front(), [core = core_.get(), &closed] {
    boost::system::error_code ignored;
    core->acceptor.close(ignored);
    closed.set_value();
  });
  closed.get_future().wait();
  {
    std::lock_guard lock(core_->connectionsMutex);
    for (const auto& weak : core_->connections) {
      if (auto connection = weak.lock()) connection->closeSoon();
    }
    core_->connections.clear();
  }
  // Closed connections finish their handlers; then the loop runs dry.
  for (int waited = 0; core_->gate.open() > 0 && waited < 200; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  core_->keepRunning.clear();
  for (auto& loop : core_->loops) loop->stop();
  for (auto& thread : core_->threads) thread.join();
  core_->threads.clear();
}

bool HttpServer::running() const { return core_->running; }

std::size_t HttpServer::openConnections() const { return core_->gate.open(); }

}  // namespace services
