#include "app/settings/SettingsKeeper.h"

#include "app/web/WebAddress.h"

namespace lumeridan {

SettingsKeeper::SettingsKeeper(SettingsStore* store, LinkFlags& flags, OutputTable& outputs)
    : store_(store), flags_(flags), outputs_(outputs) {
    if (store_ != nullptr) {
        kept_ = ReadSavedSettings(*store_);
    }
}

void SettingsKeeper::Switch(OutputSwitch which, bool on) {
    switch (which) {
        case OutputSwitch::SimulatorText:
            flags_.simulatorText = on;
            kept_.outputs.simulatorText = on;
            break;
        case OutputSwitch::Speak:
            outputs_.SetEnabled(OutputTable::Row::Speech, on);
            kept_.outputs.speak = on;
            break;
        case OutputSwitch::Overlay:
            outputs_.SetEnabled(OutputTable::Row::Overlay, on);
            kept_.outputs.overlay = on;
            break;
        case OutputSwitch::FlightLog:
            outputs_.SetEnabled(OutputTable::Row::FlightLog, on);
            kept_.outputs.flightLog = on;
            break;
    }
}

void SettingsKeeper::SetWebPage(bool on, const std::string& address) {
    kept_.webPage = on;
    WebAddress readable;
    if (address.empty() || !ParseWebAddress(address, readable)) {
        kept_.webAddress = address;
    }
}

void SettingsKeeper::SetAskWithIdent(bool on) {
    flags_.askWithIdent = on;
    kept_.askWithIdent = on;
}

bool SettingsKeeper::Keep() {
    return store_ == nullptr || WriteSavedSettings(*store_, kept_);
}

std::string SettingsKeeper::Place() const {
    return store_ == nullptr ? std::string() : store_->Place();
}

}  // namespace lumeridan
