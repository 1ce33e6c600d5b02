#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "links/fsuipc/IpcPlatform.h"
#include "links/fsuipc/RequestBlock.h"
#include "protocol/fsuipc/ModuleOffsets.h"

namespace lumeridan {

// A scriptable system with an in-process module behind it. By default the "UIPCMAIN" window
// exists, every call succeeds and the module serves the block from `offsets`, reporting version
// words the handshake accepts, and answers 1.
class FakeIpcPlatform final : public IpcPlatform {
  public:
    static constexpr IpcWindow kServerWindow = 0x10;
    static constexpr IpcWindow kFallbackWindow = 0x20;
    static constexpr std::uint32_t kMessage = 0xC123;

    // --- script ---
    std::set<std::string> windowClasses{"UIPCMAIN"};
    bool registerFails = false;
    bool atomFails = false;
    bool mappingFails = false;
    bool mappingExists = false;  // the name is taken: a handle comes back, flagged as existing
    bool viewFails = false;
    std::uint32_t processId = 0x1A2C;
    int failingSends = 0;  // that many attempts fail first
    std::uint32_t sendError = 0;
    std::uintptr_t answer = 1;
    // Reported afresh on every exchange, as a real module does whatever a handshake wrote over
    // them, so that a client can open again.
    std::uint32_t versionWord1 = 0x19980005;
    std::uint32_t versionWord2 = 0xFADE0001;
    ModuleOffsets offsets;
    // Runs on every send attempt before it is served or failed, e.g. to raise a stop.
    std::function<void()> onSend;
    // Runs on the block after the module served it, e.g. to rewrite record headers.
    std::function<void(std::uint8_t* block)> afterServe;

    // --- record ---
    std::vector<std::string> mappingNames;
    std::vector<std::string> atomNames;                 // every name an atom was asked for
    std::vector<std::vector<std::uint8_t>> sentBlocks;  // each attempt's records and terminator
    int sendAttempts = 0;
    int atomsDeleted = 0;
    int viewsUnmapped = 0;
    int mappingsClosed = 0;
    std::array<std::uint8_t, request_block::kBlockSize> block{};

    // Atoms, views and mappings handed out and not released yet.
    int LiveResources() const;

    IpcWindow FindWindowByClass(const std::string& className) override;
    std::uint32_t RegisterMessage(const std::string& name) override;
    std::uint32_t CurrentProcessId() override { return processId; }
    std::uint16_t AddAtom(const std::string& name) override;
    void DeleteAtom(std::uint16_t atom) override;
    MappingResult CreateMapping(const std::string& name, std::uint32_t size) override;
    std::uint8_t* MapView(IpcMapping mapping) override;
    void UnmapView(std::uint8_t* view) override;
    void CloseMapping(IpcMapping mapping) override;
    SendResult Send(IpcWindow window, std::uint32_t message, std::uint16_t atom,
                    std::stop_token stop) override;

  private:
    int atomsAdded_ = 0;
    int viewsMapped_ = 0;
    int mappingsCreated_ = 0;
};

}  // namespace lumeridan
