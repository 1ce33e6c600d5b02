#include "tests/support/Eventually.h"

#include <chrono>
#include <thread>

namespace lumeridan {

bool Eventually(const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 10000; ++attempt) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

}  // namespace lumeridan
