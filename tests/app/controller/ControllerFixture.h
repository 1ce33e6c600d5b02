#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/controller/DialogController.h"
#include "core/AnnouncerSettings.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"
#include "tests/app/controller/FakeDialogView.h"
#include "tests/app/controller/FakeWorkers.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

// A controller on a fake view and fresh shared state, initialised like a newly created dialog.
// The three links' workers run until stopped unless a test makes its own with Make (an empty
// worker stands for a link the program was built without).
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

    // The program's links in the order the link table offers them.
    std::vector<LinkChoice> Links(LinkWork simConnect, LinkWork fsuipc, LinkWork flightGear) {
        std::vector<LinkChoice> links;
        if (fsuipc) {
            links.push_back({LinkMode::Fsuipc, std::move(fsuipc)});
        }
        if (simConnect) {
            links.push_back({LinkMode::SimConnect, std::move(simConnect)});
        }
        if (flightGear) {
            links.push_back({LinkMode::FlightGear, std::move(flightGear)});
        }
        return links;
    }

    void Make(LinkWork simConnect, LinkWork fsuipc, LinkWork flightGear = {}) {
        MakeWith(Links(std::move(simConnect), std::move(fsuipc), std::move(flightGear)));
    }

    void MakeWith(std::vector<LinkChoice> links) {
        if (controller) {
            controller->OnDestroy();
        }
        view.shown.clear();
        view.checks.clear();
        controller = std::make_unique<DialogController>(
            view, SessionServices{flags, settings, sleeper, std::move(links)}, status);
        if (startSettings) {
            controller->SetStartSettings(*startSettings);
        }
        controller->OnInitDialog();
        sleeper.Clear();
    }

    LinkWork PromptingWorker() {
        return workers.Prompting("prompting",
                                 [this]() -> DataFilePrompt& { return controller->Prompt(); });
    }

    // Ticks one link's radio button and clears the others, as the button group does.
    void ChooseLink(ControlId button) {
        for (const LinkButton& link : kLinkButtons) {
            view.SetChecked(link.id, link.id == button);
        }
    }
    void ChooseSimConnect() { ChooseLink(IDC_LINK_SIMCONNECT); }

    LinkFlags flags;
    StatusChannel status;
    AnnouncerSettings settings;
    RecordingSleeper sleeper;
    FakeDialogView view;
    FakeWorkers workers;
    std::unique_ptr<DialogController> controller;
    // What the dialog opens with when a test sets it before Make; the defaults otherwise.
    std::optional<DialogSettings> startSettings;
};

}  // namespace lumeridan
