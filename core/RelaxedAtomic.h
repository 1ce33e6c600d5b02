#pragma once

#include <atomic>

namespace lumeridan {

// A value shared between the dialog thread and the link worker. Every such value is used on
// its own (no other memory is published through it), so relaxed ordering is all it needs; the
// wrapper keeps call sites as plain as the non-atomic fields they stand for.
template <typename T>
class RelaxedAtomic {
  public:
    constexpr RelaxedAtomic(T initial = T{}) noexcept : value_(initial) {}
    RelaxedAtomic(const RelaxedAtomic&) = delete;
    RelaxedAtomic& operator=(const RelaxedAtomic&) = delete;

    operator T() const noexcept { return value_.load(std::memory_order_relaxed); }
    RelaxedAtomic& operator=(T newValue) noexcept {
        value_.store(newValue, std::memory_order_relaxed);
        return *this;
    }
    T Exchange(T newValue) noexcept { return value_.exchange(newValue, std::memory_order_relaxed); }

  private:
    std::atomic<T> value_;
};

}  // namespace lumeridan
