#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/DataFilePrompt.h"

namespace lumeridan {

// The data-file prompt as a link run sees it: the question is posted to the dialog thread, which
// shows it when it is free, and the run waits for the answer. A run that is told to stop stops
// waiting at once and takes it as a cancel, so neither a hand-over nor closing the dialog can be
// held up by a prompt; an answer that comes after that is dropped.
class DialogThreadPrompt final : public DataFilePrompt {
  public:
    using Post = std::function<void(std::function<void()> task)>;
    using Ask = std::function<std::optional<std::string>(const std::string& failedFileName)>;

    // post runs a task later on the dialog thread; ask puts the question there and returns the
    // chosen path, or nothing on cancel.
    DialogThreadPrompt(Post post, Ask ask) : post_(std::move(post)), ask_(std::move(ask)) {}

    std::optional<std::string> AskForDataFile(const std::string& fileName,
                                              std::stop_token stop) override;

  private:
    void AskOnDialogThread(std::uint64_t request, const std::string& fileName);

    Post post_;
    Ask ask_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::uint64_t lastRequest_ = 0;
    std::uint64_t pendingRequest_ = 0;  // 0: nobody waits
    std::optional<std::optional<std::string>> answer_;
};

}  // namespace lumeridan
