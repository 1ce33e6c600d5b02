#pragma once

#include <cstdint>

namespace lumeridan {

// The outcome of the client's last operation, as kept in CFSUIPC::resultCode. 8 is never produced.
enum class IpcResult : std::int32_t {
    Ok = 0,
    AlreadyOpen = 1,
    NoServerWindow = 2,
    MessageNotRegistered = 3,
    AtomFailed = 4,
    MappingFailed = 5,
    ViewFailed = 6,
    VersionRejected = 7,
    NotOpen = 9,
    NothingQueued = 10,
    SendUnanswered = 11,
    SendFailed = 12,
    BadReply = 13,
    VersionRejectedFallback = 14,
    BufferFull = 15,
};

}  // namespace lumeridan
