#include <iostream>
#include <string>
#include <vector>

#include "app/cli/CliProgram.h"

using namespace lumeridan;

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunCli(arguments, WriteStandardOutput, std::cerr);
}
