#include "tests/reliability/FaultySimConnect.h"

namespace lumeridan {

void FaultySimConnect::Inject(SimConnectRecord::Bytes record) {
    std::lock_guard lock(mutex_);
    injected_.push_back(std::move(record));
}

void FaultySimConnect::SetGone(bool gone) {
    std::lock_guard lock(mutex_);
    gone_ = gone;
}

bool FaultySimConnect::Gone() const {
    std::lock_guard lock(mutex_);
    return gone_;
}

bool FaultySimConnect::Open(const std::string& clientName) {
    return !Gone() && replay_.Open(clientName);
}

bool FaultySimConnect::RequestPosition() {
    return !Gone() && replay_.RequestPosition();
}

bool FaultySimConnect::Dispatch(const SimConnectRecordHandler& handler) {
    std::deque<SimConnectRecord::Bytes> injected;
    {
        std::lock_guard lock(mutex_);
        if (gone_) {
            return false;
        }
        injected.swap(injected_);
    }
    for (const auto& record : injected) {
        // Exactly as long as it says, so the address sanitizer sees a read past its end.
        handler(record.data(), static_cast<std::uint32_t>(record.size()));
    }
    return replay_.Dispatch(handler);
}

bool FaultySimConnect::ShowText(const std::string& text, float seconds) {
    return !Gone() && replay_.ShowText(text, seconds);
}

void FaultySimConnect::Close() {
    replay_.Close();
}

}  // namespace lumeridan
