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
// The three links' workers run until stopped unless a test makes its own with Make (where an
// empty FlightGear worker stands for a program built without that link).
class ControllerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Make(workers.UntilStopped("SimConnect"), workers.UntilStopped("FSUIPC"),
             workers.UntilStopped("FlightGear"));
    }
    void TearDown() override {
        workers.Release();
        controller->OnDestroy();
    }

    void Make(WorkerEntry simConnect, WorkerEntry fsuipc, WorkerEntry flightGear = {}) {
        if (controller) {
            controller->OnDestroy();
        }
        controller = std::make_unique<DialogController>(
            view, DialogServices{flags, status, settings, sleeper, std::move(simConnect),
                                 std::move(fsuipc), std::move(flightGear)});
        controller->OnInitDialog();
        sleeper.Clear();
    }

    WorkerEntry PromptingWorker() {
        return workers.Prompting("prompting",
                                 [this]() -> DataFilePrompt& { return controller->Prompt(); });
    }

    // Ticks one link's radio button and clears the others, as the button group does.
    void ChooseLink(ControlId button) {
        for (ControlId id : {IDC_LINK_SIMCONNECT, IDC_LINK_FSUIPC, IDC_LINK_FLIGHTGEAR}) {
            view.SetChecked(id, id == button);
        }
    }
    void ChooseSimConnect() { ChooseLink(IDC_LINK_SIMCONNECT); }

    LinkFlags flags;
    StatusChannel status;
    AnnouncerSettings settings;
    RecordingSleeper sleeper;
    FakeDialogView view;
    FakeWorkers workers{flags};
    std::unique_ptr<DialogController> controller;
};
