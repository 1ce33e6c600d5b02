#include "app/install/DataSearch.h"

namespace lumeridan {

std::vector<std::string> DataSearchDirectories() {
    std::vector<std::string> directories{""};
    for (std::string directory :
         {UserDataDirectory(), ProgramDataDirectoryFrom(ExecutablePath())}) {
        if (!directory.empty()) {
            directories.push_back(std::move(directory));
        }
    }
    return directories;
}

}  // namespace lumeridan
