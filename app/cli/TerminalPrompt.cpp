#include "app/cli/TerminalPrompt.h"

#include "core/DataDirectory.h"

namespace lumeridan {

namespace {

std::string CannotOpen(const std::string& path) {
    const std::string reason = DataFileProblem(path);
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

}  // namespace lumeridan
