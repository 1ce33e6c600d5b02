#pragma once

#include <optional>
#include <string>

namespace lumeridan {

// Why directory cannot serve as the folder of the data files ("no such directory: DIR", "not a
// directory: DIR"), or nothing when it can. An empty directory stands for the working directory
// and always serves. Every program refuses a bad --data-dir with this one text before it starts,
// rather than asking three times for files that cannot be there.
std::optional<std::string> DataDirectoryProblem(const std::string& directory);

// Why the data file at path cannot be opened, in the system's words, found by trying again;
// empty when it can be opened by now.
std::string DataFileProblem(const std::string& path);

}  // namespace lumeridan
