#include <iostream>
#include <string>
#include <vector>

#include "tools/simconnect/SimConnectReplay.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunSimConnectReplay(arguments, std::cout, std::cerr);
}
