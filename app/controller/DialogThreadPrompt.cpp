#include "app/controller/DialogThreadPrompt.h"

namespace lumeridan {

std::optional<std::string> DialogThreadPrompt::AskForDataFile(const std::string& fileName,
                                                              std::stop_token stop) {
    // Made before the lock is taken: a stop already requested runs the callback at once, and it
    // takes the lock. It notifies under the lock, so a stop between the wait's look at the stop
    // and its sleep is not missed.
    const std::stop_callback wake(stop, [this] {
        const std::lock_guard lock(mutex_);
        answered_.notify_all();
    });
    std::unique_lock lock(mutex_);
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    const std::uint64_t request = ++lastRequest_;
    pendingRequest_ = request;
    answer_.reset();
    post_([this, request, fileName] { AskOnDialogThread(request, fileName); });
    answered_.wait(lock, [this, &stop] { return answer_.has_value() || stop.stop_requested(); });
    pendingRequest_ = 0;
    std::optional<std::string> chosen = answer_.value_or(std::nullopt);
    answer_.reset();
    return chosen;
}

void DialogThreadPrompt::AskOnDialogThread(std::uint64_t request, const std::string& fileName) {
    {
        std::lock_guard lock(mutex_);
        if (request != pendingRequest_) {
            return;  // the worker gave up before the dialog thread got here
        }
    }
    // Modal, so outside the lock: the worker may give up meanwhile.
    std::optional<std::string> chosen = ask_(fileName);
    {
        std::lock_guard lock(mutex_);
        if (request != pendingRequest_) {
            return;
        }
        answer_ = std::move(chosen);
    }
    answered_.notify_all();
}

}  // namespace lumeridan
