/*
 * Implements the scriptable IPC platform: each call first records its input, then fails when its
 * script flag says so, and otherwise hands out a fixed handle and counts it. Send copies the
 * records the client wrote into the shared block, then, for an attempt meant to succeed, writes
 * the version words at 0x3304 and 0x3308 and serves the records from the module offsets. Replies
 * therefore land in the same block MapView handed out, where the client reads them back.
 */
#include "tests/links/fsuipc/FakeIpcPlatform.h"

#include "protocol/fsuipc/RequestRecords.h"

namespace lumeridan {

// Handed-out minus released atoms, views and mappings; zero once a client has released everything
// it received.
int FakeIpcPlatform::LiveResources() const {
    return atomsAdded_ - atomsDeleted + viewsMapped_ - viewsUnmapped + mappingsCreated_ -
           mappingsClosed;
}

IpcWindow FakeIpcPlatform::FindWindowByClass(const std::string& className) {
    if (windowClasses.count(className) == 0) {
        return 0;
    }
    // Any other listed class answers with the fallback window.
    return className == "UIPCMAIN" ? kServerWindow : kFallbackWindow;
}

std::uint32_t FakeIpcPlatform::RegisterMessage(const std::string& name) {
    // Only this one message name registers; any other name, or a scripted failure, returns 0.
    return registerFails || name != "FsasmLib:IPC" ? 0 : kMessage;
}

std::uint16_t FakeIpcPlatform::AddAtom(const std::string& name) {
    // Recorded before the failure check, so refused requests also show up in atomNames.
    atomNames.push_back(name);
    if (atomFails) {
        return 0;
    }
    ++atomsAdded_;
    return 0xC000;
}

void FakeIpcPlatform::DeleteAtom(std::uint16_t) {
    ++atomsDeleted;
}

MappingResult FakeIpcPlatform::CreateMapping(const std::string& name, std::uint32_t size) {
    mappingNames.push_back(name);
    MappingResult result;
    // Any size other than the request block's is refused with a default result.
    if (mappingFails || size != request_block::kBlockSize) {
        return result;
    }
    ++mappingsCreated_;
    result.handle = 0x77;
    result.alreadyExisted = mappingExists;
    return result;
}

std::uint8_t* FakeIpcPlatform::MapView(IpcMapping) {
    if (viewFails) {
        return nullptr;
    }
    ++viewsMapped_;
    return block.data();
}

void FakeIpcPlatform::UnmapView(std::uint8_t*) {
    ++viewsUnmapped;
}

void FakeIpcPlatform::CloseMapping(IpcMapping) {
    ++mappingsClosed;
}

SendResult FakeIpcPlatform::Send(IpcWindow window, std::uint32_t message, std::uint16_t atom,
                                 std::stop_token) {
    ++sendAttempts;
    if (onSend) {
        onSend();
    }
    const auto records = ParseRequestBlock(block.data(), block.size());
    // The end of the last record, or 0 with none, so the copy is the records plus the 4 terminator
    // bytes.
    const std::size_t end = records.empty() ? 0 : records.back().dataPosition + records.back().size;
    sentBlocks.emplace_back(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(end + 4));
    SendResult result;
    // The first failingSends attempts fail: with 3, attempts 1 to 3 fail and attempt 4 is served;
    // a zero window or atom, or a foreign message, fails too.
    if (sendAttempts <= failingSends || window == 0 || message != kMessage || atom == 0) {
        result.lastError = sendError;
        return result;
    }
    // Written on every served exchange, so a handshake that overwrote them finds them again on the
    // next open.
    offsets.Store32(0x3304, versionWord1);
    offsets.Store32(0x3308, versionWord2);
    ApplyRequestRecords(block.data(), records, offsets);
    if (afterServe) {
        afterServe(block.data());
    }
    result.delivered = true;
    result.answer = answer;
    return result;
}

}  // namespace lumeridan
