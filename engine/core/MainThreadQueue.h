#pragma once
// Work posted from any thread to run on the World's main thread.
//
// Worker threads (service calls, sockets) keep a shared_ptr to the queue,
// not to the World: once the World is gone the queue is closed and late
// posts are dropped, so a completion never reaches a dead World.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Log;

class MainThreadQueue {
 public:
  // Thread-safe. Returns false when the queue is closed (the work is dropped).
  bool post(std::function<void()> work);
  // Main thread: runs everything posted so far, in order. Work that throws
  // is logged to `log` and the rest still runs.
  void drain(Log& log);
  // Drops pending work and refuses new posts.
  void close();
  bool closed() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  bool closed_ = false;
};

}  // namespace engine
