#include "links/common/StatusChannel.h"

namespace lumeridan {

void StatusChannel::SetNotifier(Notifier notifier) {
    std::lock_guard lock(mutex_);
    notifier_ = std::move(notifier);
}

void StatusChannel::Publish(LinkState state, const std::string& text) {
    Notifier notifier;
    {
        std::lock_guard lock(mutex_);
        statusText_ = text;
        notifier = notifier_;
    }
    // Outside the lock: a notifier that reads Text() back must not deadlock.
    if (notifier) {
        notifier({state, text});
    }
}

std::string StatusChannel::Text() const {
    std::lock_guard lock(mutex_);
    return statusText_;
}

}  // namespace lumeridan
