#include "app/controller/StopAwareSleeper.h"

#include <algorithm>

void StopAwareSleeper::Sleep(std::chrono::milliseconds duration) {
    // Short steps, so that a stop raised during a 100 ms pause is noticed within one of them.
    constexpr std::chrono::milliseconds kStep{20};
    while (duration.count() > 0 && !flags_.stopRequested) {
        const auto step = std::min(duration, kStep);
        inner_.Sleep(step);
        duration -= step;
    }
}
