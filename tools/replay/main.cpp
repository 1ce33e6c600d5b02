#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/install/DataSearch.h"
#include "tools/replay/BinaryOutput.h"
#include "tools/replay/PictureHandOver.h"
#include "tools/replay/Replay.h"

using namespace lumeridan;

int main(int argc, char** argv) {
    if (const std::optional<int> status = HandOverPictures(argc, argv)) {
        return *status;
    }
    UseBinaryStandardOutput();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunReplay(arguments, std::cout, std::cerr, DataSearchDirectories());
}
