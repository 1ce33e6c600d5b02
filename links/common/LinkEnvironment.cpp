#include "links/common/LinkEnvironment.h"

#include <algorithm>

#include "core/ProcessCore.h"

LinkEnvironment& ProcessLinkEnvironment() {
    static LinkFlags flags;
    static StatusChannel status;
    static LinkEnvironment environment{flags, status, RealSleeper(),
                                       [](const FlightSample& sample) { ProcessSample(sample); }};
    return environment;
}

bool SleepUnlessStopped(LinkEnvironment& environment, std::chrono::milliseconds duration) {
    constexpr std::chrono::milliseconds kStep{100};
    while (duration.count() > 0) {
        if (environment.flags.stopRequested) {
            return false;
        }
        const auto step = std::min(duration, kStep);
        environment.sleeper.Sleep(step);
        duration -= step;
    }
    return !environment.flags.stopRequested;
}
