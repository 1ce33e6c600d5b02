// The dialog's hand-over between real link workers while each is busy in its slowest state, under
// repeated "&Set!" presses, a storm of timer ticks and the dialog closing. Run under the thread
// sanitizer, these show that the workers never overlap and that nothing they share is touched
// unguarded; everywhere they show that no state holds up the dialog or the next worker.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/reliability/DialogRig.h"

namespace lumeridan {

namespace {

const FlightSample kCruise{45.0, 7.0, 20000.0, 0.0};

// A busy state of the worker: how to get there and how to let a later worker out of it.
struct BusyState {
    const char* name;
    std::function<void(DialogRig&)> enter;
    std::function<void(DialogRig&)> heal;
    bool simConnect;  // which link is chosen for the final press
};

void WriteSmallFiles(DialogRig& rig) {
    rig.WriteDataFile("Lumeridan_Cities.csv", LandmarkLines("city", 5, 45.0, 7.0));
    rig.WriteDataFile("Lumeridan_Mountains.csv", LandmarkLines("peak", 5, 45.0, 7.0));
    rig.WriteDataFile("Lumeridan_Others.csv", LandmarkLines("other", 5, 45.0, 7.0));
}

const BusyState kBusyStates[] = {
    {"connecting",  // no module: the worker retries its connection
     [](DialogRig& rig) {
         rig.ChooseFsuipc();
         ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsWaiting));
     },
     [](DialogRig& rig) { ASSERT_TRUE(rig.module.Start()); }, false},
    {"exchanging",  // a module that never answers holds the handshake's send
     [](DialogRig& rig) {
         rig.module.SetMode(ModuleMode::Silent);
         ASSERT_TRUE(rig.module.Start());
         rig.ChooseFsuipc();
         rig.PressSet();
         ASSERT_TRUE(rig.PumpUntil([&] { return rig.module.Received() > 0; }));
     },
     [](DialogRig& rig) { rig.module.SetMode(ModuleMode::Normal); }, false},
    {"selecting",  // thousands of candidates, 10 ms each
     [](DialogRig& rig) {
         rig.WriteDataFile("Lumeridan_Cities.csv", LandmarkLines("city", 20000, 45.0, 7.0));
         rig.ChooseSimConnect();
         ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsxConnected));
         rig.FireTimer();
         ASSERT_TRUE(rig.PumpUntil([&] { return rig.candidatePauses.Count() > 10; }));
     },
     [](DialogRig& rig) {
         rig.view.SetChecked(IDC_CITY_LARGEST, false);
         rig.view.SetChecked(IDC_CITY_NEAREST, false);
     },
     true},
    {"prompting",  // a data file is missing and the prompt waits for the user
     [](DialogRig& rig) {
         std::filesystem::remove(rig.DataFile("Lumeridan_Cities.csv"));
         rig.ChooseSimConnect();
         ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsxConnected));
         rig.FireTimer();
         // Not run: the question stays up.
         ASSERT_TRUE(WaitUntil([&] { return rig.view.PostedCount() > 0; }));
     },
     [](DialogRig& rig) {
         EXPECT_TRUE(rig.view.askedFiles.empty()) << "a question nobody waits for was shown";
         WriteSmallFiles(rig);
     },
     true},
};

class BusyWorker : public testing::TestWithParam<BusyState> {
  protected:
    DialogRig rig{StillTrack(kCruise, 5000)};
    void SetUp() override { WriteSmallFiles(rig); }
};

}  // namespace

TEST_P(BusyWorker, RepeatedSetPressesHandOverAndTheLastOneBringsTheLinkBack) {
    GetParam().enter(rig);
    if (HasFatalFailure()) {
        return;
    }
    for (int press = 0; press < 6; ++press) {
        if (press % 2 == 0) {
            rig.ChooseSimConnect();
        } else {
            rig.ChooseFsuipc();
        }
        rig.FireTimer();
        rig.PressSet();
        rig.view.RunPosted();
    }
    GetParam().heal(rig);
    if (GetParam().simConnect) {
        rig.ChooseSimConnect();
    } else {
        rig.ChooseFsuipc();
    }
    const std::string connected =
        GetParam().simConnect ? DialogRig::kFsxConnected : DialogRig::kFsConnected;
    ASSERT_TRUE(rig.PressSetAndWaitFor(connected)) << rig.StatusLine();
    EXPECT_TRUE(rig.TickForSample());
    EXPECT_EQ(rig.StatusLine(), connected);
}

TEST_P(BusyWorker, ClosingTheDialogEndsTheWorker) {
    GetParam().enter(rig);
    if (HasFatalFailure()) {
        return;
    }
    rig.Close();  // returns only once the worker has ended
    EXPECT_FALSE(rig.controller->HasWorker());
    ASSERT_EQ(rig.view.endings.size(), 1u);
    EXPECT_EQ(rig.view.endings[0], DialogResult::Cancel);
    EXPECT_EQ(rig.view.stoppedTimers.size(), rig.view.timerIntervals.size());
}

INSTANTIATE_TEST_SUITE_P(States, BusyWorker, testing::ValuesIn(kBusyStates),
                         [](const testing::TestParamInfo<BusyState>& info) {
                             return std::string(info.param.name);
                         });

TEST(TickStorm, TicksFasterThanTheWorkerServesThemAreServedOnceEachTimeAndNeverOverlap) {
    DialogRig rig(StillTrack(kCruise, 50000));
    WriteSmallFiles(rig);
    rig.ChooseSimConnect();
    ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsxConnected));
    constexpr int kTicks = 20000;
    for (int tick = 1; tick <= kTicks; ++tick) {
        rig.FireTimer();
        if (tick % 50 == 0) {
            rig.view.RunPosted();
        }
        if (tick % 5000 == 0) {  // a hand-over in the middle of it
            rig.PressSet();
        }
    }
    ASSERT_TRUE(rig.WaitForStatus(DialogRig::kFsxConnected));
    EXPECT_TRUE(rig.TickForSample());
    EXPECT_LE(rig.Samples(), static_cast<std::size_t>(kTicks) + 1);
    EXPECT_EQ(rig.Snapshot().cities, (NameGroups{{"city", 5}}));
}

TEST(TickStorm, BothLinksInTurnUnderTicksShowEveryLineThroughTheLinkThatRuns) {
    DialogRig rig(StillTrack(kCruise, 50000));
    WriteSmallFiles(rig);
    ASSERT_TRUE(rig.module.Start());
    for (int round = 0; round < 4; ++round) {
        const bool simConnect = round % 2 == 0;
        if (simConnect) {
            rig.ChooseSimConnect();
        } else {
            rig.ChooseFsuipc();
        }
        ASSERT_TRUE(rig.PressSetAndWaitFor(simConnect ? DialogRig::kFsxConnected
                                                      : DialogRig::kFsConnected));
        for (int tick = 0; tick < 3; ++tick) {
            ASSERT_TRUE(rig.TickForSample());
        }
    }
    EXPECT_FALSE(rig.ShownTexts().empty());
}

}  // namespace lumeridan
