#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "links/flightgear/FlightGearLink.h"
#include "tests/links/flightgear/FakeFlightGear.h"
#include "tests/support/RecordingSleeper.h"

// A link over its own environment, pointed at a fake simulator. Exchanges are given up after
// kTimeout, so that a late answer costs the test a fraction of a second.
class FlightGearLinkFixture : public ::testing::Test {
  protected:
    static constexpr std::chrono::milliseconds kTimeout{150};
    static constexpr std::size_t kMaxBody = 4096;
    static constexpr FlightSample kSample{37.6188, -122.375, 4500.5, 287.25};

    FlightGearLinkFixture() {
        fake.AnswerWith(kSample);
        status.SetNotifier([this](const std::string& text) { statuses.push_back(text); });
        sleeper.SetHook([this](std::chrono::milliseconds) {
            if (onPause) {
                onPause();
            }
        });
    }

    FakeFlightGear fake;
    LinkFlags flags;
    StatusChannel status;
    RecordingSleeper sleeper;
    std::vector<std::string> statuses;
    std::vector<FlightSample> processed;
    std::function<void()> onPause;
    LinkEnvironment environment{flags, status, sleeper, [this](const FlightSample& sample) {
                                    processed.push_back(sample);
                                }};
    FlightGearLink link{environment, fake.Endpoint(), {kTimeout, kMaxBody}};
};
