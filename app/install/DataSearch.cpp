#include "app/install/DataSearch.h"

#include "core/ProcessCore.h"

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

void UseInstalledData() {
    ProcessLandmarkCore().SetDataDirectories(DataSearchDirectories());
}
