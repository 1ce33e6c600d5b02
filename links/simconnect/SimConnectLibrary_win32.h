#pragma once

#include <mutex>

#include "links/simconnect/SimConnectCalls.h"

namespace lumeridan {

// The simulator's client library, SimConnect.dll, loaded at run time so that the program starts
// and its other link works on machines without it. Until the library and all six functions are
// found, opening fails as it does while the simulator is not running, so the worker keeps
// retrying; the library is looked for again at each attempt, and OpenProblem() tells the
// worker that it is missing. The connection it holds is used by one run at a time.
class SimConnectLibrary final : public SimConnectCalls {
  public:
    bool Open(const std::string& clientName) override;
    bool RequestPosition() override;
    bool RequestIdent() override;
    bool Dispatch(const SimConnectRecordHandler& handler) override;
    bool ShowText(const std::string& text, float seconds) override;
    void Close() override;
    std::string OpenProblem() const override;

    struct Functions;

  private:
    // The resolved functions, or null while the library is missing or incomplete.
    const Functions* Loaded();
    // The functions of the open connection, or null while none is open.
    const Functions* Connected();

    mutable std::mutex mutex_;
    const Functions* functions_ = nullptr;
    bool missing_ = false;       // the last attempt found no usable library
    void* handle_ = nullptr;     // the open connection, null while there is none
    bool identDefined_ = false;  // on the open connection
};

SimConnectLibrary& ProcessSimConnectLibrary();

}  // namespace lumeridan
