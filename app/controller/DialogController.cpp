#include "app/controller/DialogController.h"

#include <array>
#include <vector>

namespace lumeridan {

namespace {

// A list offers the choices by their names, in the codes' order.
template <typename Choice, std::size_t N>
void OfferChoices(DialogView& view, ControlId list, const std::array<ChoiceCode<Choice>, N>& codes,
                  Choice chosen) {
    std::vector<std::string> names;
    std::int32_t index = 0;
    for (const ChoiceCode<Choice>& entry : codes) {
        if (entry.choice == chosen) {
            index = static_cast<std::int32_t>(names.size());
        }
        names.emplace_back(entry.name);
    }
    view.SetListEntries(list, names);
    view.ChooseEntry(list, index);
}

template <typename Choice, std::size_t N>
Choice ChoiceIn(const DialogView& view, ControlId list,
                const std::array<ChoiceCode<Choice>, N>& codes) {
    const std::int32_t index = view.ChosenEntry(list);
    return index >= 0 && static_cast<std::size_t>(index) < N ? codes[index].choice : Choice{};
}

}  // namespace

DialogController::DialogController(DialogView& view, SessionServices services,
                                   StatusChannel& status)
    : view_(view),
      session_(
          std::move(services), view, status,
          [&view](std::function<void()> task) { view.PostToDialogThread(std::move(task)); },
          [&view](const std::string& file) { return view.AskForDataFile(file); }) {}

DialogController::~DialogController() {
    OnDestroy();
}

void DialogController::SetStartSettings(const DialogSettings& start) {
    start_ = start;
    session_.Form().Take(start);
}

void DialogController::SetAcceptedListener(std::function<void(const DialogSettings&)> listener) {
    accepted_ = std::move(listener);
}

void DialogController::OnInitDialog() {
    LoadFields();
    session_.ListenToStatus([this](const LinkStatus& status) { OnStatusChanged(status.text); });
    for (const LinkButton& button : kLinkButtons) {
        view_.ShowControl(button.id, false);
    }
    for (const LinkChoice& choice : session_.Session().Links()) {
        view_.ShowControl(ButtonOf(choice.mode), true);
    }
    view_.SetChecked(ButtonOf(ChoiceFor(start_.linkMode).mode), true);
    view_.SetChecked(start_.frontOnly != 0 ? IDC_FRONT_ONLY : IDC_FRONT_AND_BACK, true);
    for (const KindBox& box : kKindBoxes) {
        view_.SetChecked(box.id, (start_.kindMask & box.bit) != 0);
    }
    // Nothing runs to answer until the first "&Set!".
    view_.EnableControl(IDC_ASK, false);
    OfferChoices(view_, IDC_LANGUAGE, kLanguageCodes, start_.wording.language);
    OfferChoices(view_, IDC_DISTANCE_UNIT, kDistanceCodes, start_.wording.distance);
    OfferChoices(view_, IDC_HEIGHT_UNIT, kHeightCodes, start_.wording.height);
}

void DialogController::LoadFields() {
    view_.SetControlText(IDC_STATUS, m_status);
    session_.Form().Load([this](SettingField field, const std::string& text) {
        view_.SetControlText(BoxOf(field), text);
    });
}

bool DialogController::SaveFields() {
    m_status = view_.ControlText(IDC_STATUS);
    const std::optional<FieldRefusal> refusal = session_.Form().Save(
        [this](SettingField field) { return view_.ControlText(BoxOf(field)); });
    if (refusal) {
        view_.ShowValidationMessage(refusal->message);
        view_.FocusAndSelectAll(BoxOf(refusal->field));
        return false;
    }
    return true;
}

LinkMode DialogController::ChosenLink() const {
    for (const LinkChoice& choice : session_.Session().Links()) {
        if (view_.IsChecked(ButtonOf(choice.mode))) {
            return choice.mode;
        }
    }
    return DefaultChoice().mode;
}

const LinkChoice& DialogController::ChoiceFor(LinkMode mode) const {
    for (const LinkChoice& choice : session_.Session().Links()) {
        if (choice.mode == mode) {
            return choice;
        }
    }
    return DefaultChoice();
}

const LinkChoice& DialogController::DefaultChoice() const {
    for (const LinkChoice& choice : session_.Session().Links()) {
        if (choice.mode == DialogSettings{}.linkMode) {
            return choice;
        }
    }
    return session_.Session().Links().front();
}

void DialogController::OnSetClicked() {
    if (!SaveFields()) {
        return;
    }
    const std::uint32_t kindMask =
        KindMaskOf([this](ControlId box) { return view_.IsChecked(box); });
    session_.Form().m_wording = {ChoiceIn(view_, IDC_LANGUAGE, kLanguageCodes),
                                 ChoiceIn(view_, IDC_DISTANCE_UNIT, kDistanceCodes),
                                 ChoiceIn(view_, IDC_HEIGHT_UNIT, kHeightCodes)};
    const DialogSettings applied =
        session_.Apply(ChosenLink(), view_.IsChecked(IDC_FRONT_ONLY), kindMask);
    view_.EnableControl(IDC_ASK, HasWorker());
    if (accepted_) {
        accepted_(applied);
    }
}

void DialogController::OnAsk() {
    if (!session_.Session().Ask()) {
        view_.ShowNotice(kNotConnectedNotice);
    }
}

void DialogController::OnStatusChanged(const std::string& text) {
    m_status = text;
    view_.SetControlText(IDC_STATUS, m_status);
}

void DialogController::OnCancel() {
    view_.EndDialog(DialogResult::Cancel);
}

void DialogController::OnDestroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    session_.End();
    session_.StopListening();
}

}  // namespace lumeridan
