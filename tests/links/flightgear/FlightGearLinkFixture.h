#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/AnnouncerSettings.h"
#include "links/common/LinkWorker.h"
#include "links/flightgear/FlightGearLink.h"
#include "tests/links/common/TestAnnouncement.h"
#include "tests/links/common/TestRun.h"
#include "tests/links/flightgear/FakeFlightGear.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

// A link pointed at a fake simulator, and a worker environment for it whose core announces
// "Nearest City" for every sample. Exchanges are given up after kTimeout: long enough for a busy
// machine (or Wine) to connect over loopback, short enough that a late answer costs the test
// little. onPause runs on every pause of the worker.
class FlightGearLinkFixture : public ::testing::Test {
  protected:
    static constexpr std::chrono::milliseconds kTimeout{1500};
    static constexpr std::size_t kMaxBody = 4096;
    static constexpr FlightSample kSample{37.6188, -122.375, 4500.5, 287.25};

    FlightGearLinkFixture() {
        fake.AnswerWith(kSample);
        status.SetNotifier(
            [this](const LinkStatus& published) { statuses.push_back(published.text); });
        sleeper.SetHook([this](std::chrono::milliseconds) {
            if (onPause) {
                onPause();
            }
        });
    }

    void RunWorker() { RunLinkWorker(link, environment); }
    // A fresh run: the stop lowered, and the link made again with the new one.
    void RenewRun() {
        stop.Renew(environment);
        link = FlightGearLink(fake.Endpoint(), stop.Token(), {kTimeout, kMaxBody});
    }

    FakeFlightGear fake;
    LinkFlags flags;
    StatusChannel status;
    StatusEvents events{status};
    TestStop stop;
    RecordingSleeper sleeper;
    std::vector<std::string> statuses;
    std::vector<FlightSample> processed;
    std::function<void()> onPause;
    LinkEnvironment environment{stop.Token(), flags, sleeper, events,
                                [this](const FlightSample& sample) {
                                    processed.push_back(sample);
                                    return AnnouncementOf("Nearest City", 10);
                                }};
    FlightGearLink link{fake.Endpoint(), stop.Token(), {kTimeout, kMaxBody}};
};

}  // namespace lumeridan
