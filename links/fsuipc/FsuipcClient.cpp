#include "links/fsuipc/FsuipcClient.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "links/fsuipc/FsuipcOffsets.h"

namespace lumeridan {

using namespace request_block;

namespace {

constexpr const char* kServerClass = "UIPCMAIN";
constexpr const char* kFallbackServerClass = "FS98MAIN";
constexpr const char* kMessageName = "FsasmLib:IPC";

constexpr std::uint32_t kLowestModuleVersion = 0x19980005;
constexpr std::uint32_t kModuleSignature = 0xFADE;
constexpr int kHandshakeAttempts = 5;

constexpr int kSendAttempts = 9;
constexpr std::chrono::milliseconds kPause{100};

std::string BlockName(std::uint32_t processId, std::uint32_t counter) {
    char name[64];
    std::snprintf(name, sizeof name, "%s:%X:%X", kMessageName, static_cast<unsigned>(processId),
                  static_cast<unsigned>(counter));
    return name;
}

}  // namespace

CFSUIPC::CFSUIPC(IpcPlatform& platform, Sleeper& sleeper)
    : platform_(platform), sleeper_(sleeper) {}

CFSUIPC::~CFSUIPC() {
    Close();
}

bool CFSUIPC::Finish(IpcResult result) {
    resultCode_ = result;
    return result == IpcResult::Ok;
}

bool CFSUIPC::FailOpen(IpcResult result) {
    Close();
    return Finish(result);
}

bool CFSUIPC::Open() {
    if (IsOpen()) {
        return Finish(IpcResult::AlreadyOpen);
    }
    versionWord1_ = 0;
    versionWord2_ = 0;
    serverWindow_ = platform_.FindWindowByClass(kServerClass);
    const bool fallback = serverWindow_ == 0;
    if (fallback) {
        serverWindow_ = platform_.FindWindowByClass(kFallbackServerClass);
    }
    if (serverWindow_ == 0) {
        return FailOpen(IpcResult::NoServerWindow);
    }
    messageId_ = platform_.RegisterMessage(kMessageName);
    if (messageId_ == 0) {
        return FailOpen(IpcResult::MessageNotRegistered);
    }
    ++openCounter_;
    const std::string name = BlockName(platform_.CurrentProcessId(), openCounter_);
    atom_ = platform_.AddAtom(name);
    if (atom_ == 0) {
        return FailOpen(IpcResult::AtomFailed);
    }
    const MappingResult mapping = platform_.CreateMapping(name, kBlockSize);
    mappingHandle_ = mapping.handle;
    if (mapping.handle == 0 || mapping.alreadyExisted) {
        return FailOpen(IpcResult::MappingFailed);
    }
    view_ = platform_.MapView(mappingHandle_);
    if (view_ == nullptr) {
        return FailOpen(IpcResult::ViewFailed);
    }
    nextFree_ = view_;
    destinations_.Clear();
    if (!RunHandshake()) {
        return FailOpen(resultCode_);
    }
    if (!VersionAccepted()) {
        return FailOpen(fallback ? IpcResult::VersionRejectedFallback : IpcResult::VersionRejected);
    }
    versionWord2_ &= 0xFFFF;
    return Finish(IpcResult::Ok);
}

bool CFSUIPC::RunHandshake() {
    const std::uint8_t clientVersionBytes[2] = {static_cast<std::uint8_t>(clientVersion_),
                                                static_cast<std::uint8_t>(clientVersion_ >> 8)};
    for (int attempt = 1; attempt <= kHandshakeAttempts; ++attempt) {
        if (versionWord1_ != 0 && versionWord2_ != 0) {
            break;
        }
        if (!QueueRead(fsuipc_offset::kVersionWord1, &versionWord1_) ||
            !QueueRead(fsuipc_offset::kVersionWord2, &versionWord2_)) {
            return false;
        }
        if (attempt == 1 && !QueueWrite(fsuipc_offset::kClientVersion, sizeof clientVersionBytes,
                                        clientVersionBytes)) {
            return false;
        }
        if (!Exchange()) {
            return false;
        }
        sleeper_.SleepUnlessStopped(kPause, stop_);
    }
    return true;
}

bool CFSUIPC::VersionAccepted() const {
    return versionWord1_ >= kLowestModuleVersion && (versionWord2_ >> 16) == kModuleSignature;
}

bool CFSUIPC::HasRoomFor(std::uint64_t recordBytes) const {
    const std::uint64_t used = static_cast<std::uint64_t>(nextFree_ - view_);
    return used + recordBytes + kTypeBytes <= kUsableBytes;
}

bool CFSUIPC::QueueRead(std::uint32_t offset, std::uint32_t* destination) {
    if (!IsOpen()) {
        return Finish(IpcResult::NotOpen);
    }
    if (!HasRoomFor(kReadHeaderBytes + kReadReplyBytes)) {
        return Finish(IpcResult::BufferFull);
    }
    StoreLe32(nextFree_, kReadType);
    StoreLe32(nextFree_ + kOffsetField, offset);
    StoreLe32(nextFree_ + kSizeField, kReadReplyBytes);
    StoreLe32(nextFree_ + kDestinationField, destinations_.Add(destination));
    StoreLe32(nextFree_ + kReadHeaderBytes, 0);
    nextFree_ += kReadHeaderBytes + kReadReplyBytes;
    return Finish(IpcResult::Ok);
}

bool CFSUIPC::QueueWrite(std::uint32_t offset, std::uint32_t size, const void* data) {
    if (!IsOpen()) {
        return Finish(IpcResult::NotOpen);
    }
    if (!HasRoomFor(std::uint64_t{kWriteHeaderBytes} + size)) {
        return Finish(IpcResult::BufferFull);
    }
    StoreLe32(nextFree_, kWriteType);
    StoreLe32(nextFree_ + kOffsetField, offset);
    StoreLe32(nextFree_ + kSizeField, size);
    if (size != 0) {
        std::memcpy(nextFree_ + kWriteHeaderBytes, data, size);
    }
    nextFree_ += kWriteHeaderBytes + size;
    return Finish(IpcResult::Ok);
}

bool CFSUIPC::Exchange() {
    if (!IsOpen()) {
        return Finish(IpcResult::NotOpen);
    }
    if (nextFree_ == view_) {
        return Finish(IpcResult::NothingQueued);
    }
    StoreLe32(nextFree_, kTerminatorType);
    nextFree_ = view_;
    const SendResult sent = SendWithRetries();
    IpcResult result = IpcResult::Ok;
    if (!sent.delivered) {
        result = sent.lastError != 0 ? IpcResult::SendFailed : IpcResult::SendUnanswered;
    } else if (sent.answer != 1) {
        result = IpcResult::BadReply;
    } else {
        WalkReplies(view_, kBlockSize, destinations_);
    }
    destinations_.Clear();
    return Finish(result);
}

SendResult CFSUIPC::SendWithRetries() {
    SendResult result;
    for (int attempt = 0; attempt < kSendAttempts && !stop_.stop_requested(); ++attempt) {
        result = platform_.Send(serverWindow_, messageId_, atom_, stop_);
        if (result.delivered || !sleeper_.SleepUnlessStopped(kPause, stop_)) {
            break;
        }
    }
    return result;
}

void CFSUIPC::Close() {
    serverWindow_ = 0;
    messageId_ = 0;
    if (atom_ != 0) {
        platform_.DeleteAtom(atom_);
        atom_ = 0;
    }
    if (view_ != nullptr) {
        platform_.UnmapView(view_);
        view_ = nullptr;
    }
    if (mappingHandle_ != 0) {
        platform_.CloseMapping(mappingHandle_);
        mappingHandle_ = 0;
    }
}

CFSUIPC& ProcessFsuipcClient() {
    static CFSUIPC client(ProcessIpcPlatform(), RealSleeper());
    return client;
}

}  // namespace lumeridan
