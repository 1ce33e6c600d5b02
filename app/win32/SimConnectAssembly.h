#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

namespace lumeridan::win32 {

// The simulators install their client library as a side-by-side assembly, one version or
// another. Naming it in the process manifest would stop the program from starting wherever the
// assembly is not installed, so each version the program can use is named in a manifest resource
// of its own. An activation context can be built from such a resource only where that version is
// installed; the first one that builds, newest first, is made active while a SimConnect worker
// runs, and loading "SimConnect.dll" inside the worker then finds the installed assembly. Where
// none builds (no assembly installed, or a 64-bit build, which has no such resources), the worker
// runs with the safe DLL search: the program's folder and the system's, never the current
// directory. The contexts are built anew for each worker, so an assembly installed while the
// program runs is found at the next start of the link.
class SimConnectAssembly {
  public:
    // manifestIds: RT_MANIFEST resources of module, newest version first.
    SimConnectAssembly(HMODULE module, std::vector<WORD> manifestIds);

    // The first manifest whose assembly is installed, if any.
    std::optional<WORD> InstalledManifest() const;

    // Runs work on the calling thread with that assembly's context active, when there is one.
    void RunActivated(const std::function<void()>& work) const;

  private:
    HMODULE module_;
    std::vector<WORD> manifestIds_;
};

// The simulators' SimConnect assembly versions this program names, newest first.
std::vector<WORD> SimConnectManifests();

}  // namespace lumeridan::win32
