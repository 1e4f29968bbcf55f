#pragma once
// Weak reference to a game object or component.
//
// A handle knows when its target has been destroyed. Reading through a dead
// or empty handle with -> or * throws DeadHandleError; the World's callback
// dispatcher catches it, logs the component and callback, and goes on with
// the next callback. Use get() or alive() to test without throwing.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class DeadHandleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string DemangledTypeName(const char* mangled);

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { reset(target); }
  Handle(T& target) { reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : anchor_(other.anchor_), ptr_(other.ptr_) {}

  // The target, or nullptr when empty or destroyed.
  T* get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }

  T* operator->() const { return &checked(); }
  T& operator*() const { return checked(); }

  void reset(T* target = nullptr) {
    ptr_ = target;
    if (target) {
      anchor_ = static_cast<const Object*>(target)->anchor();
    } else {
      anchor_.reset();
    }
  }

  // Two handles are equal when both are dead/empty or both point at the same live target.
  template <class U>
  bool operator==(const Handle<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return !alive(); }
  bool operator==(const T* other) const { return get() == other; }
  // Whether both were set to the same object, alive or not, without looking
  // at it.
  bool setToSameAs(const Handle& other) const { return anchor_ == other.anchor_ && ptr_ == other.ptr_; }

 private:
  template <class U>
  friend class Handle;

  T& checked() const {
    if (T* p = get()) return *p;
    throw DeadHandleError((anchor_ ? "reference to a destroyed " : "unassigned reference to ") +
                          DemangledTypeName(typeid(T).name()));
  }

  std::shared_ptr<ObjectAnchor> anchor_;
  T* ptr_ = nullptr;
};

}  // namespace engine
