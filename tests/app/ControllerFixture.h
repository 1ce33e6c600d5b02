#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/controller/DialogController.h"
#include "core/AnnouncerSettings.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"
#include "tests/app/FakeDialogView.h"
#include "tests/app/FakeWorkers.h"
#include "tests/support/RecordingSleeper.h"

// A controller on a fake view and fresh shared state, initialised like a newly created dialog.
// Both links' workers run until stopped unless a test makes its own with Make.
class ControllerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Make(workers.UntilStopped("SimConnect"), workers.UntilStopped("FSUIPC"));
    }
    void TearDown() override {
        workers.Release();
        controller->OnDestroy();
    }

    void Make(WorkerEntry simConnect, WorkerEntry fsuipc) {
        if (controller) {
            controller->OnDestroy();
        }
        controller = std::make_unique<DialogController>(
            view, DialogServices{flags, status, settings, sleeper, std::move(simConnect),
                                 std::move(fsuipc)});
        controller->OnInitDialog();
        sleeper.Clear();
    }

    WorkerEntry PromptingWorker() {
        return workers.Prompting("prompting",
                                 [this]() -> DataFilePrompt& { return controller->Prompt(); });
    }

    void ChooseSimConnect() {
        view.SetChecked(IDC_LINK_FSUIPC, false);
        view.SetChecked(IDC_LINK_SIMCONNECT, true);
    }

    LinkFlags flags;
    StatusChannel status;
    AnnouncerSettings settings;
    RecordingSleeper sleeper;
    FakeDialogView view;
    FakeWorkers workers{flags};
    std::unique_ptr<DialogController> controller;
};
