#pragma once

#include <windows.h>

#include <functional>

// The simulator's client library is a side-by-side assembly. Naming it in the process manifest
// would stop the program from starting wherever the assembly is not installed, so the
// dependency lives in a manifest resource of its own, and an activation context built from that
// resource is made active only while a SimConnect worker runs: loading "SimConnect.dll" inside
// the worker then finds the installed assembly. Without the assembly (or on a 64-bit build,
// which cannot load the 32-bit library), the context cannot be built and the worker runs with the
// safe DLL search (the program's folder and the system's, never the current directory).
class SimConnectAssembly {
  public:
    // manifestId: the RT_MANIFEST resource of module that names the assembly.
    SimConnectAssembly(HMODULE module, WORD manifestId);
    ~SimConnectAssembly();
    SimConnectAssembly(const SimConnectAssembly&) = delete;
    SimConnectAssembly& operator=(const SimConnectAssembly&) = delete;

    // Whether the assembly was found and its context built.
    bool Available() const { return context_ != INVALID_HANDLE_VALUE; }

    // Runs work on the calling thread with the assembly's context active, when there is one.
    void RunActivated(const std::function<void()>& work) const;

  private:
    HANDLE context_ = INVALID_HANDLE_VALUE;
};
