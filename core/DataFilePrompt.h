#pragma once

#include <optional>
#include <stop_token>
#include <string>

namespace lumeridan {

// What the loader does when a landmark file cannot be opened: the front-end tells the user
// "Cannot open data file!" and lets them pick another file to open, or give up.
class DataFilePrompt {
  public:
    virtual ~DataFilePrompt() = default;
    // fileName is the path that failed to open (front-ends that print notices may name it).
    // Returns the chosen path, in the narrow form files are opened with, or nullopt on cancel. A
    // prompt that waits for the user gives up, as a cancel, the moment stop is requested.
    virtual std::optional<std::string> AskForDataFile(const std::string& fileName,
                                                      std::stop_token stop) = 0;
};

// Cancels at once; the default until a front-end installs its own prompt.
DataFilePrompt& CancellingPrompt();

}  // namespace lumeridan
