#include <iostream>
#include <string>
#include <vector>

#include "app/install/DataSearch.h"
#include "tools/data/DataCommands.h"
#include "tools/data/FilePlatform.h"

using namespace lumeridan;

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    DataToolEnvironment environment;
    environment.userDataDirectory = UserDataDirectory();
    environment.progress = StandardErrorIsTerminal();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunDataTool(arguments, std::cout, std::cerr, environment);
}
