#include "app/cli/TerminalPrompt.h"

std::optional<std::string> TerminalPrompt::AskForDataFile(const std::string& failedFileName) {
    if (!interactive_) {
        output_.Notice(failedFileName +
                       ": Cannot open data file! No terminal to ask for another; going on "
                       "without it.");
        return std::nullopt;
    }
    output_.Notice(failedFileName + ": Cannot open data file!");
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
