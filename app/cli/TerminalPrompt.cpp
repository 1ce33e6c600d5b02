#include "app/cli/TerminalPrompt.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Why path cannot be opened, in the system's words, found by trying again; empty when it can
// be opened by now.
std::string WhyCannotOpen(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        return error.message();
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "not a regular file";
    }
    errno = 0;
    const std::ifstream file(path, std::ios::binary);
    if (!file && errno != 0) {
        return std::generic_category().message(errno);
    }
    return {};
}

std::string CannotOpen(const std::string& path) {
    const std::string reason = WhyCannotOpen(path);
    return path + ": Cannot open data file!" + (reason.empty() ? "" : " (" + reason + ")");
}

}  // namespace

std::optional<std::string> TerminalPrompt::AskForDataFile(const std::string& failedFileName) {
    if (!interactive_) {
        output_.Notice(CannotOpen(failedFileName) +
                       " No terminal to ask for another; going on without it.");
        return std::nullopt;
    }
    output_.Notice(CannotOpen(failedFileName));
    output_.Ask("Path of a file to open instead (empty to go on without it): ");
    std::optional<std::string> answer = readLine_();
    if (!answer) {
        output_.Ask("\n");  // the user's Enter never came to end the question's line
        return std::nullopt;
    }
    if (answer->empty()) {
        return std::nullopt;
    }
    return answer;
}
