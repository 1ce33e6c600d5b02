#include "links/common/StopAwareSleeper.h"

#include <algorithm>

void StopAwareSleeper::Sleep(std::chrono::milliseconds duration) {
    SleepUnlessStopped(duration);
}

bool StopAwareSleeper::SleepUnlessStopped(std::chrono::milliseconds duration) {
    while (duration.count() > 0 && !flags_.stopRequested) {
        const auto step = std::min(duration, step_);
        inner_.Sleep(step);
        duration -= step;
    }
    return !flags_.stopRequested;
}
