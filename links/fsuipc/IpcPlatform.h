#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

namespace lumeridan {

// Opaque system handles; 0 means "none" or "failed", as with the Win32 values they stand for.
using IpcWindow = std::uintptr_t;
using IpcMapping = std::uintptr_t;

struct MappingResult {
    IpcMapping handle = 0;
    // The call returned a handle, but to an object of that name that existed already.
    bool alreadyExisted = false;
};

struct SendResult {
    bool delivered = false;       // the module handled the message and answered
    std::uintptr_t answer = 0;    // its answer, when delivered
    std::uint32_t lastError = 0;  // the system's error code after a failed send; 0 when none
};

// The operating system as the FSUIPC client sees it: the few window, atom and shared-memory
// operations of the inter-process protocol. One implementation per platform (Win32, POSIX) and
// a scriptable one in the tests.
class IpcPlatform {
  public:
    virtual ~IpcPlatform() = default;

    // A top-level server window of that class, or 0.
    virtual IpcWindow FindWindowByClass(const std::string& className) = 0;
    // A message number that every process gets for that name; 0 on failure.
    virtual std::uint32_t RegisterMessage(const std::string& name) = 0;
    virtual std::uint32_t CurrentProcessId() = 0;
    // An atom any process can turn back into name; 0 on failure.
    virtual std::uint16_t AddAtom(const std::string& name) = 0;
    virtual void DeleteAtom(std::uint16_t atom) = 0;
    // Named, read-write shared memory of size bytes.
    virtual MappingResult CreateMapping(const std::string& name, std::uint32_t size) = 0;
    // The whole object mapped for writing, or nullptr.
    virtual std::uint8_t* MapView(IpcMapping mapping) = 0;
    virtual void UnmapView(std::uint8_t* view) = 0;
    virtual void CloseMapping(IpcMapping mapping) = 0;
    // One blocking send of message with the atom as first parameter and 0 as second, waiting at
    // most 2000 ms for the answer. Implementations that can wait interruptibly give up the
    // moment stop is requested; the others finish the attempt in flight.
    virtual SendResult Send(IpcWindow window, std::uint32_t message, std::uint16_t atom,
                            std::stop_token stop) = 0;
};

// The platform this program was built for.
IpcPlatform& ProcessIpcPlatform();

}  // namespace lumeridan
