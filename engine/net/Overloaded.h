#pragma once
// Builds one visitor from several lambdas, for std::visit over messages.

namespace engine {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace engine
