#include <gtest/gtest.h>

#include <chrono>

#include "tests/app/controller/ControllerFixture.h"

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

class RunHandOverTest : public ControllerFixture {
  protected:
    // A SimConnect worker that ignores the stop is running when "&Set!" asks for FSUIPC.
    void ReplaceAStuckWorker() {
        Make(workers.Stuck("stuck"), workers.UntilStopped("next"));
        ChooseSimConnect();
        controller->OnSetClicked();
        ASSERT_TRUE(Eventually([&] { return workers.Running() == 1; }));
        view.SetChecked(IDC_LINK_SIMCONNECT, false);
        view.SetChecked(IDC_LINK_FSUIPC, true);
        controller->OnSetClicked();
    }
};

// The dialog thread never waits for a worker: each press returns while the old worker still runs,
// and its only pause is the recorded 150 ms.
TEST_F(RunHandOverTest, AWorkerThatEndsOnTheStopIsFollowedByTheNextOne) {
    controller->OnSetClicked();
    ASSERT_TRUE(Eventually([&] { return workers.Running() == 1; }));
    ChooseSimConnect();
    controller->OnSetClicked();
    EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>{150ms});
    ASSERT_TRUE(
        Eventually([&] { return workers.Started().size() == 2 && workers.Running() == 1; }));
    EXPECT_EQ(workers.Started(), (std::vector<std::string>{"FSUIPC", "SimConnect"}));
    EXPECT_EQ(workers.MaxConcurrent(), 1);
}

TEST_F(RunHandOverTest, AStuckWorkerHoldsBackItsSuccessorButNotTheDialog) {
    ReplaceAStuckWorker();       // returns although the stuck worker ignores the stop
    controller->OnSetClicked();  // a third press while the second still waits
    EXPECT_EQ(workers.Started(), std::vector<std::string>{"stuck"});
    EXPECT_EQ(sleeper.Pauses(), (std::vector<std::chrono::milliseconds>{150ms, 150ms}));

    workers.Release();
    ASSERT_TRUE(
        Eventually([&] { return workers.Started().size() == 2 && workers.Running() == 1; }));
    // The superseded second press never ran a worker; only the third one did.
    EXPECT_EQ(workers.Started(), (std::vector<std::string>{"stuck", "next"}));
    EXPECT_EQ(workers.MaxConcurrent(), 1);
}

TEST_F(RunHandOverTest, AWorkerWaitingForThePromptGivesUpOnTheStop) {
    Make(PromptingWorker(), workers.UntilStopped("next"));
    ChooseSimConnect();
    controller->OnSetClicked();
    ASSERT_TRUE(Eventually([&] { return view.PostedCount() == 1; }));  // question posted

    view.SetChecked(IDC_LINK_SIMCONNECT, false);
    view.SetChecked(IDC_LINK_FSUIPC, true);
    controller->OnSetClicked();
    ASSERT_TRUE(Eventually([&] { return workers.Started().size() == 2; }));
    EXPECT_EQ(workers.Answers(), std::vector<std::optional<std::string>>{std::nullopt});

    view.RunPosted();  // the dialog thread gets to the stale question: nothing is shown
    EXPECT_TRUE(view.askedFiles.empty());
    EXPECT_EQ(workers.MaxConcurrent(), 1);
}

TEST_F(RunHandOverTest, ThePromptIsAskedOnTheDialogThreadAndItsAnswerReachesTheWorker) {
    Make(PromptingWorker(), workers.UntilStopped("FSUIPC"));
    ChooseSimConnect();
    view.fileToChoose = "/data/Cities.csv";
    controller->OnSetClicked();
    ASSERT_TRUE(Eventually([&] { return view.PostedCount() == 1; }));
    EXPECT_TRUE(workers.Answers().empty());
    view.RunPosted();
    EXPECT_EQ(view.askedFiles, std::vector<std::string>{"Lumeridan_Cities.csv"});
    ASSERT_TRUE(Eventually([&] { return workers.Answers().size() == 1; }));
    EXPECT_EQ(workers.Answers()[0], "/data/Cities.csv");
}

TEST_F(RunHandOverTest, ClosingTheDialogWhileAWorkerWaitsForThePromptDoesNotHang) {
    Make(PromptingWorker(), workers.UntilStopped("FSUIPC"));
    ChooseSimConnect();
    controller->OnSetClicked();
    ASSERT_TRUE(Eventually([&] { return view.PostedCount() == 1; }));
    controller->OnDestroy();
    EXPECT_EQ(workers.Ended(), 1u);
    EXPECT_EQ(workers.Answers(), std::vector<std::optional<std::string>>{std::nullopt});
}

TEST_F(RunHandOverTest, ASupersededWorkerNeverRunsAfterTheDialogIsDestroyed) {
    ReplaceAStuckWorker();
    // The stuck worker ends during OnDestroy's hand-over pause, once the stop has superseded the
    // waiting one, so that the join can end.
    sleeper.SetHook([this](std::chrono::milliseconds) { workers.Release(); });
    controller->OnDestroy();
    EXPECT_EQ(workers.Started(), std::vector<std::string>{"stuck"});
}

TEST_F(RunHandOverTest, AWorkerThatEndedOnItsOwnIsReplacedAsUsual) {
    // A worker whose link cannot be made ends without the dialog; the next press still pauses
    // and restarts.
    Make([](const AnnouncerSettings&, std::stop_token) {}, workers.UntilStopped("FSUIPC"));
    ChooseSimConnect();
    controller->OnSetClicked();
    view.SetChecked(IDC_LINK_SIMCONNECT, false);
    view.SetChecked(IDC_LINK_FSUIPC, true);
    controller->OnSetClicked();
    ASSERT_TRUE(Eventually([&] { return workers.Running() == 1; }));
    EXPECT_EQ(sleeper.Count(150ms), 1u);
}

TEST_F(RunHandOverTest, EachRunKeepsTheSettingsItStartedWith) {
    controller->OnSetClicked();
    ASSERT_TRUE(Eventually([&] { return workers.Running() == 1; }));
    view.SetControlText(IDC_SCAN_RANGE, "20");
    controller->OnSetClicked();
    ASSERT_TRUE(Eventually([&] { return workers.Started().size() == 2; }));
    EXPECT_EQ(workers.RangesSeen(), (std::vector<std::int32_t>{100, 20}));
    EXPECT_EQ(settings.scanRangeNm, 20);  // the block the dialog writes
}

}  // namespace

}  // namespace lumeridan
