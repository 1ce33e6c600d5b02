#include "app/cli/ConsoleOutput.h"

const char* const kProgramName = "lumeridan-cli";

void ConsoleOutput::ShownLine(const std::string& text) {
    std::lock_guard lock(mutex_);
    shown_ << text << std::endl;
}

void ConsoleOutput::Status(const std::string& text) {
    std::lock_guard lock(mutex_);
    notices_ << text << std::endl;
}

void ConsoleOutput::Notice(const std::string& text) {
    std::lock_guard lock(mutex_);
    notices_ << kProgramName << ": " << text << std::endl;
}

void ConsoleOutput::Ask(const std::string& question) {
    std::lock_guard lock(mutex_);
    notices_ << question << std::flush;
}
