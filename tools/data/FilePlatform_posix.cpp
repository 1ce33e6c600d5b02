#include <stdio.h>
#include <unistd.h>

#include "tools/data/FilePlatform.h"

namespace lumeridan {

bool MoveFileOver(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace lumeridan
