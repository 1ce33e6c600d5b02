#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/controller/ControllerFixture.h"

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

using DialogControllerTest = ControllerFixture;

std::int32_t Mode(LinkMode mode) {
    return static_cast<std::int32_t>(mode);
}

TEST_F(DialogControllerTest, FreshDialogShowsTheDefaultsWithNoWorkerAndNoTimer) {
    EXPECT_EQ(view.texts[IDC_SCAN_RANGE], "100");
    EXPECT_EQ(view.texts[IDC_SUPPRESS_BELOW], "10000");
    EXPECT_EQ(view.texts[IDC_DISPLAY_TIME], "10");
    EXPECT_EQ(view.texts[IDC_PERIOD], "120");
    EXPECT_EQ(view.texts[IDC_STATUS], "");
    for (ControlId id :
         {IDC_LINK_FSUIPC, IDC_FRONT_ONLY, IDC_CITY_LARGEST, IDC_CITY_NEAREST, IDC_MOUNTAIN_HIGHEST,
          IDC_MOUNTAIN_NEAREST, IDC_OTHERS_GREATEST, IDC_OTHERS_NEAREST}) {
        EXPECT_TRUE(view.IsChecked(id)) << id;
    }
    EXPECT_FALSE(view.IsChecked(IDC_LINK_SIMCONNECT));
    EXPECT_FALSE(view.IsChecked(IDC_LINK_FLIGHTGEAR));
    EXPECT_FALSE(view.IsChecked(IDC_FRONT_AND_BACK));
    EXPECT_TRUE(view.shown.at(IDC_LINK_FLIGHTGEAR));
    EXPECT_FALSE(view.shown.at(IDC_LINK_XPLANE));  // no worker was given for it
    EXPECT_FALSE(controller->HasWorker());
    EXPECT_EQ(controller->TimerId(), -1);
    EXPECT_TRUE(view.timerIntervals.empty());
}

TEST_F(DialogControllerTest, SetWithTheDefaultsAndSimConnectFillsTheBlockAndStartsOneTimer) {
    settings.cosLatitude = 0.5;
    ChooseSimConnect();
    controller->OnSetClicked();

    EXPECT_EQ(settings.linkMode, Mode(LinkMode::SimConnect));
    EXPECT_EQ(settings.scanRangeNm, 100);
    EXPECT_EQ(settings.frontOnly, 1);
    EXPECT_EQ(settings.suppressBelowFt, 10000);
    EXPECT_EQ(settings.periodSec, 120);
    EXPECT_EQ(settings.displaySec, 10);
    EXPECT_EQ(settings.kindMask, 63u);
    EXPECT_EQ(settings.cosLatitude, 0.5);
    EXPECT_EQ(view.timerIntervals, std::vector<std::int32_t>{120000});
    EXPECT_EQ(controller->TimerId(), 1);
    ASSERT_TRUE(Eventually([&] { return workers.Started().size() == 1; }));
    EXPECT_EQ(workers.Started()[0], "SimConnect");
    EXPECT_TRUE(sleeper.Pauses().empty());  // nothing to hand over on the first press
}

TEST_F(DialogControllerTest, FsuipcAndFrontAndBackReachTheBlock) {
    view.SetChecked(IDC_FRONT_ONLY, false);
    view.SetChecked(IDC_FRONT_AND_BACK, true);
    controller->OnSetClicked();
    EXPECT_EQ(settings.linkMode, Mode(LinkMode::Fsuipc));
    EXPECT_EQ(settings.frontOnly, 0);
    ASSERT_TRUE(Eventually([&] { return workers.Started().size() == 1; }));
    EXPECT_EQ(workers.Started()[0], "FSUIPC");
}

TEST_F(DialogControllerTest, EachLinkButtonGivesItsLinkModeAndStartsItsWorker) {
    struct Case {
        ControlId button;
        LinkMode linkMode;
        const char* worker;
    };
    const Case cases[] = {
        {IDC_LINK_SIMCONNECT, LinkMode::SimConnect, "SimConnect"},
        {IDC_LINK_FLIGHTGEAR, LinkMode::FlightGear, "FlightGear"},
        {IDC_LINK_FSUIPC, LinkMode::Fsuipc, "FSUIPC"},
        {IDC_LINK_FLIGHTGEAR, LinkMode::FlightGear, "FlightGear"},
    };
    std::vector<std::string> expectedWorkers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worker);
        ChooseLink(c.button);
        controller->OnSetClicked();
        EXPECT_EQ(settings.linkMode, Mode(c.linkMode));
        expectedWorkers.push_back(c.worker);
        ASSERT_TRUE(Eventually([&] { return workers.Started() == expectedWorkers; }));
        ASSERT_TRUE(Eventually([&] { return workers.Running() == 1; }));
    }
}

TEST_F(DialogControllerTest, AProgramWithoutFlightGearHidesItsButtonAndNeverChoosesIt) {
    Make(workers.UntilStopped("SimConnect"), workers.UntilStopped("FSUIPC"));
    EXPECT_FALSE(view.shown.at(IDC_LINK_FLIGHTGEAR));
    EXPECT_TRUE(view.shown.at(IDC_LINK_SIMCONNECT));
    EXPECT_TRUE(view.shown.at(IDC_LINK_FSUIPC));
    EXPECT_FALSE(controller->OffersLink(LinkMode::FlightGear));
    EXPECT_TRUE(controller->OffersLink(LinkMode::SimConnect));
    // A view that shows the button anyway still gets a link the program has.
    ChooseLink(IDC_LINK_FLIGHTGEAR);
    controller->OnSetClicked();
    EXPECT_EQ(settings.linkMode, Mode(LinkMode::Fsuipc));
    ASSERT_TRUE(Eventually([&] { return workers.Started().size() == 1; }));
    EXPECT_EQ(workers.Started()[0], "FSUIPC");
}

// Without FSUIPC the first link offered is ticked, so a press never asks for a missing link.
TEST_F(DialogControllerTest, AProgramWithoutFsuipcTicksItsFirstLink) {
    Make({}, {}, workers.UntilStopped("FlightGear"));
    EXPECT_FALSE(view.shown.at(IDC_LINK_FSUIPC));
    EXPECT_FALSE(view.IsChecked(IDC_LINK_FSUIPC));
    EXPECT_TRUE(view.IsChecked(IDC_LINK_FLIGHTGEAR));
    controller->OnSetClicked();
    EXPECT_EQ(settings.linkMode, Mode(LinkMode::FlightGear));
    ASSERT_TRUE(Eventually([&] { return workers.Started().size() == 1; }));
    EXPECT_EQ(workers.Started()[0], "FlightGear");
}

TEST_F(DialogControllerTest, KeptSettingsFillTheBoxesAndChoicesAndASetHandsThemOn) {
    startSettings = DialogSettings{LinkMode::FlightGear, 250, 0, 2000, 60, 5, 0x21};
    SetUp();
    std::vector<DialogSettings> accepted;
    controller->SetAcceptedListener(
        [&accepted](const DialogSettings& applied) { accepted.push_back(applied); });

    EXPECT_EQ(view.texts[IDC_SCAN_RANGE], "250");
    EXPECT_EQ(view.texts[IDC_SUPPRESS_BELOW], "2000");
    EXPECT_EQ(view.texts[IDC_PERIOD], "60");
    EXPECT_EQ(view.texts[IDC_DISPLAY_TIME], "5");
    EXPECT_TRUE(view.IsChecked(IDC_LINK_FLIGHTGEAR));
    EXPECT_FALSE(view.IsChecked(IDC_LINK_FSUIPC));
    EXPECT_TRUE(view.IsChecked(IDC_FRONT_AND_BACK));
    EXPECT_FALSE(view.IsChecked(IDC_FRONT_ONLY));
    EXPECT_EQ(KindMaskOf([this](ControlId box) { return view.IsChecked(box); }), 0x21u);

    view.texts[IDC_PERIOD] = "junk";
    controller->OnSetClicked();  // refused: nothing to keep
    EXPECT_TRUE(accepted.empty());
    view.texts[IDC_PERIOD] = "90";
    controller->OnSetClicked();
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].linkMode, LinkMode::FlightGear);
    EXPECT_EQ(accepted[0].scanRangeNm, 250);
    EXPECT_EQ(accepted[0].frontOnly, 0);
    EXPECT_EQ(accepted[0].periodSec, 90);
    EXPECT_EQ(accepted[0].kindMask, 0x21u);
    EXPECT_EQ(settings.periodSec, 90);
}

// The lists offer every language and unit by name, show the kept choice, and a "&Set!" hands on
// what is chosen then.
TEST_F(DialogControllerTest, TheWordingListsShowTheKeptChoiceAndASetHandsOnTheChosenOne) {
    startSettings = DialogSettings{};
    startSettings->wording = {Language::French, DistanceUnit::Kilometres, HeightUnit::Feet};
    SetUp();
    EXPECT_EQ(view.lists[IDC_LANGUAGE],
              (std::vector<std::string>{"English", "Deutsch", "Français", "Español", "Italiano",
                                        "Português", "Nederlands"}));
    EXPECT_EQ(view.lists[IDC_DISTANCE_UNIT], (std::vector<std::string>{"NM", "km", "mi"}));
    EXPECT_EQ(view.lists[IDC_HEIGHT_UNIT], (std::vector<std::string>{"m", "ft"}));
    EXPECT_EQ(view.ChosenEntry(IDC_LANGUAGE), 2);
    EXPECT_EQ(view.ChosenEntry(IDC_DISTANCE_UNIT), 1);
    EXPECT_EQ(view.ChosenEntry(IDC_HEIGHT_UNIT), 1);

    std::vector<DialogSettings> accepted;
    controller->SetAcceptedListener(
        [&accepted](const DialogSettings& applied) { accepted.push_back(applied); });
    view.ChooseEntry(IDC_LANGUAGE, 6);
    view.ChooseEntry(IDC_DISTANCE_UNIT, 2);
    view.ChooseEntry(IDC_HEIGHT_UNIT, -1);  // nothing chosen: the default
    controller->OnSetClicked();
    const Wording expected{Language::Dutch, DistanceUnit::StatuteMiles, HeightUnit::Metres};
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].wording, expected);
    EXPECT_EQ(settings.wording, expected);
}

// A file kept by a build with more links may name one this program lacks.
TEST_F(DialogControllerTest, AKeptLinkTheProgramLacksTicksTheDefaultOne) {
    startSettings = DialogSettings{};
    startSettings->linkMode = LinkMode::XPlane;
    SetUp();
    EXPECT_TRUE(view.IsChecked(IDC_LINK_FSUIPC));
    EXPECT_FALSE(view.IsChecked(IDC_LINK_XPLANE));
}

TEST_F(DialogControllerTest, KindMaskIsTheSumOfTheTickedBoxes) {
    struct Case {
        std::vector<ControlId> ticked;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {{IDC_CITY_LARGEST, IDC_CITY_NEAREST, IDC_MOUNTAIN_HIGHEST, IDC_MOUNTAIN_NEAREST,
          IDC_OTHERS_GREATEST, IDC_OTHERS_NEAREST},
         63},
        {{IDC_MOUNTAIN_HIGHEST, IDC_OTHERS_NEAREST}, 36},
        {{IDC_CITY_NEAREST, IDC_MOUNTAIN_NEAREST}, 10},
        {{}, 0},
    };
    for (const Case& c : cases) {
        for (const KindBox& box : kKindBoxes) {
            view.SetChecked(box.id, false);
        }
        for (ControlId id : c.ticked) {
            view.SetChecked(id, true);
        }
        controller->OnSetClicked();
        EXPECT_EQ(settings.kindMask, c.mask);
    }
}

TEST_F(DialogControllerTest, ARefusedPressLeavesTheTimerAsItWas) {
    view.texts[IDC_SCAN_RANGE] = "501";
    controller->OnSetClicked();
    EXPECT_TRUE(view.timerIntervals.empty());

    view.texts[IDC_SCAN_RANGE] = "100";
    controller->OnSetClicked();
    view.texts[IDC_PERIOD] = "30";
    view.texts[IDC_DISPLAY_TIME] = "x";
    controller->OnSetClicked();

    EXPECT_EQ(settings.periodSec, 120);
    EXPECT_EQ(view.timerIntervals, std::vector<std::int32_t>{120000});
    EXPECT_TRUE(view.stoppedTimers.empty());
}

TEST_F(DialogControllerTest, ASavedNewPeriodRestartsTheViewsTimer) {
    controller->OnSetClicked();
    view.texts[IDC_PERIOD] = "30";
    controller->OnSetClicked();
    EXPECT_EQ(settings.periodSec, 30);
    EXPECT_EQ(view.timerIntervals, (std::vector<std::int32_t>{120000, 30000}));
    EXPECT_EQ(view.stoppedTimers, std::vector<std::int32_t>{1});
}

TEST_F(DialogControllerTest, PeriodZeroAsksForAZeroInterval) {
    view.texts[IDC_PERIOD] = "0";
    controller->OnSetClicked();
    EXPECT_EQ(view.timerIntervals, std::vector<std::int32_t>{0});
}

TEST_F(DialogControllerTest, ATimerThatCouldNotStartIsNotRetriedAndIsStoppedAsTimerZero) {
    view.timerIdToReturn = 0;
    controller->OnSetClicked();
    controller->OnSetClicked();
    EXPECT_EQ(view.timerIntervals.size(), 1u);
    EXPECT_EQ(controller->TimerId(), 0);
    controller->OnDestroy();
    EXPECT_EQ(view.stoppedTimers, std::vector<std::int32_t>{0});
    EXPECT_EQ(controller->TimerId(), -1);
}

TEST_F(DialogControllerTest, TheTimerRaisesTickPendingOnly) {
    controller->OnAnnounceTimer();
    EXPECT_TRUE(flags.tickPending);
    EXPECT_FALSE(controller->HasWorker());
}

// "Say it now" is greyed out until a link runs to answer; an ask with none says why in the
// notice place, never in the status line.
TEST_F(DialogControllerTest, SayItNowAsksTheRunningLinkAndIsGreyedOutWithoutOne) {
    EXPECT_FALSE(view.enabled.at(IDC_ASK));
    controller->OnAsk();
    EXPECT_FALSE(flags.askPending);
    EXPECT_EQ(view.notices, std::vector<std::string>{"Not connected"});
    EXPECT_EQ(view.texts[IDC_STATUS], "");

    controller->OnSetClicked();
    EXPECT_TRUE(view.enabled.at(IDC_ASK));
    controller->OnAsk();
    EXPECT_TRUE(flags.askPending);
    EXPECT_EQ(view.notices.size(), 1u);
    // The period starts again from the ask.
    EXPECT_EQ(view.timerIntervals, (std::vector<std::int32_t>{120000, 120000}));
}

// The pilot may be typing while the link comes and goes: a notice touches the status box only.
TEST_F(DialogControllerTest, AStatusNoticeShowsTheTextAndLeavesTypedNumbersAlone) {
    controller->OnSetClicked();
    view.texts[IDC_SCAN_RANGE] = "250";  // typed, not yet saved
    view.texts[IDC_PERIOD] = "abc";
    std::thread worker([&] {
        status.Publish(LinkState::Connected, "Connected with FS!");
        status.Publish(LinkState::Lost, "Lost connection with FS!");
    });
    worker.join();
    EXPECT_EQ(view.texts[IDC_STATUS], "");  // nothing happens before the dialog thread's turn
    EXPECT_EQ(view.RunPosted(), 2u);
    EXPECT_EQ(view.texts[IDC_STATUS], "Lost connection with FS!");
    EXPECT_EQ(controller->m_status, "Lost connection with FS!");
    EXPECT_EQ(view.texts[IDC_SCAN_RANGE], "250");
    EXPECT_EQ(view.texts[IDC_PERIOD], "abc");
    EXPECT_EQ(controller->Form().m_scanRangeNm, 100);
    EXPECT_TRUE(view.messages.empty());
}

// Enter in a box is OK: it applies as "&Set!" does and never closes; only Cancel does.
TEST_F(DialogControllerTest, OkAppliesAsSetDoesAndOnlyCancelCloses) {
    view.texts[IDC_SUPPRESS_BELOW] = "x";
    controller->OnOk();
    EXPECT_EQ(view.messages, std::vector<std::string>{"Enter an integer."});
    EXPECT_EQ(view.focused, std::vector<ControlId>{IDC_SUPPRESS_BELOW});
    EXPECT_FALSE(controller->HasWorker());

    view.texts[IDC_SUPPRESS_BELOW] = "0";
    view.texts[IDC_PERIOD] = "5";
    controller->OnOk();
    EXPECT_TRUE(view.endings.empty());
    EXPECT_TRUE(controller->HasWorker());
    EXPECT_EQ(settings.periodSec, 5);
    EXPECT_EQ(settings.suppressBelowFt, 0);
    EXPECT_EQ(controller->TimerId(), 1);

    controller->OnCancel();
    EXPECT_EQ(view.endings, std::vector<DialogResult>{DialogResult::Cancel});
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(DialogControllerTest, DestroyStopsTheTimerAndTheWorker) {
    controller->OnSetClicked();
    ASSERT_TRUE(Eventually([&] { return workers.Running() == 1; }));
    sleeper.Clear();
    controller->OnDestroy();
    EXPECT_EQ(view.stoppedTimers, std::vector<std::int32_t>{1});
    EXPECT_EQ(controller->TimerId(), -1);
    EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>{150ms});
    EXPECT_EQ(workers.Ended(), 1u);  // joined before OnDestroy returned
    EXPECT_FALSE(controller->HasWorker());

    controller->OnDestroy();  // a second call changes nothing
    EXPECT_EQ(view.stoppedTimers.size(), 1u);
}

TEST_F(DialogControllerTest, DestroyWithoutAnyPressStillPausesAndStopsNoTimer) {
    controller->OnDestroy();
    EXPECT_TRUE(view.stoppedTimers.empty());
    EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>{150ms});
    EXPECT_TRUE(workers.Started().empty());
}

}  // namespace

}  // namespace lumeridan
