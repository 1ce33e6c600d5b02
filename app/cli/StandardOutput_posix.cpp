#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "app/cli/ConsoleOutput.h"

namespace lumeridan {

LineWrite WriteStandardOutput(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            // SIGPIPE is ignored, so a pipe without reader shows here.
            const auto outcome =
                errno == EPIPE ? LineWrite::Outcome::ReaderGone : LineWrite::Outcome::Failed;
            return {outcome, std::generic_category().message(errno)};
        }
        done += static_cast<std::size_t>(written);
    }
    return {};
}

}  // namespace lumeridan
