#pragma once

#include <string>

#include "app/controller/DialogServices.h"
#include "app/controller/StopAwareSleeper.h"
#include "core/DataFilePrompt.h"

// Prepares the process's landmark core and links for a settings dialog: the core's pauses give
// way to a stop, both links' displays are registered and the data files are looked for in
// dataDirectory (empty: the working directory). The destructor hands the core back to its
// defaults; by then every worker must have ended, which the dialog sees to when it goes away.
class ProcessSetup {
  public:
    explicit ProcessSetup(const std::string& dataDirectory);
    ~ProcessSetup();
    ProcessSetup(const ProcessSetup&) = delete;
    ProcessSetup& operator=(const ProcessSetup&) = delete;

    // The process-wide flags, status, settings block and both links' workers.
    DialogServices Services() const;
    // The dialog's prompt for files that cannot be opened.
    void UsePrompt(DataFilePrompt& prompt);

  private:
    StopAwareSleeper coreSleeper_;
};
