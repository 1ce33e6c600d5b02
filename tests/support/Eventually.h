#pragma once

#include <functional>

namespace lumeridan {

// Waits until condition holds, checking every millisecond; false after 10 s rather than hang.
// For events on other threads, never for measuring time.
bool Eventually(const std::function<bool()>& condition);

}  // namespace lumeridan
