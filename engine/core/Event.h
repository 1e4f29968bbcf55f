#pragma once
// A list of callbacks raised together, with RAII subscriptions.
//
// A Subscription unsubscribes when destroyed, so a component that keeps its
// subscriptions as members is never called after it dies. Callbacks added or
// removed while the event is being raised take effect from the next raise.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) { other.cancel_ = nullptr; }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      cancel_ = std::move(other.cancel_);
      other.cancel_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (cancel_) {
      auto cancel = std::move(cancel_);
      cancel_ = nullptr;
      cancel();
    }
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  [[nodiscard]] Subscription subscribe(Callback callback) {
    auto entry = std::make_shared<Entry>(Entry{std::move(callback), true});
    entries_->push_back(entry);
    std::weak_ptr<std::vector<std::shared_ptr<Entry>>> list = entries_;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([list, weakEntry] {
      auto l = list.lock();
      auto e = weakEntry.lock();
      if (!l || !e) return;
      e->live = false;
      std::erase(*l, e);
    });
  }

  // Adds a callback for the event's whole life (no subscription to keep).
  void listen(Callback callback) { entries_->push_back(std::make_shared<Entry>(Entry{std::move(callback), true})); }

  void operator()(Args... args) const {
    auto snapshot = *entries_;
    for (auto& entry : snapshot) {
      if (entry->live) entry->callback(args...);
    }
  }

  size_t size() const { return entries_->size(); }
  void clear() { entries_->clear(); }

 private:
  struct Entry {
    Callback callback;
    bool live;
  };
  std::shared_ptr<std::vector<std::shared_ptr<Entry>>> entries_ =
      std::make_shared<std::vector<std::shared_ptr<Entry>>>();
};

}  // namespace engine
