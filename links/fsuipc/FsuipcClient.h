#pragma once

#include <cstdint>
#include <stop_token>

#include "core/Sleeper.h"
#include "links/fsuipc/IpcPlatform.h"
#include "links/fsuipc/IpcResult.h"
#include "links/fsuipc/ReplyWalk.h"

namespace lumeridan {

// The client end of the FSUIPC inter-process interface: queues read and write records in a named
// shared request block and hands the whole block to the module with one message per Exchange.
// Every operation but Close keeps its outcome in resultCode() and returns true exactly when that
// is IpcResult::Ok. One thread at a time uses a client.
class CFSUIPC {
  public:
    CFSUIPC(IpcPlatform& platform, Sleeper& sleeper);
    virtual ~CFSUIPC();
    CFSUIPC(const CFSUIPC&) = delete;
    CFSUIPC& operator=(const CFSUIPC&) = delete;

    // Finds the module, creates the request block and runs the version handshake.
    bool Open();
    // A 4-byte read of offset into *destination, which must stay valid until the Exchange that
    // serves it has returned; a null destination gets no copy.
    bool QueueRead(std::uint32_t offset, std::uint32_t* destination);
    bool QueueWrite(std::uint32_t offset, std::uint32_t size, const void* data);
    // Sends everything queued since the last exchange and copies the replies. The queue is empty
    // afterwards whatever the outcome.
    bool Exchange();
    // Releases what Open acquired; harmless when closed. Leaves resultCode() as it was.
    void Close();

    IpcResult resultCode() const { return resultCode_; }
    bool IsOpen() const { return view_ != nullptr; }
    // The stop of the run using the client: once it is requested, the send under way and the
    // pauses between attempts end at once and no further attempt is made. An empty token (the
    // default) never stops.
    void SetStop(std::stop_token stop) { stop_ = std::move(stop); }

    std::uint32_t versionWord1() const { return versionWord1_; }
    std::uint32_t versionWord2() const { return versionWord2_; }
    std::uint32_t openCounter() const { return openCounter_; }

  private:
    bool Finish(IpcResult result);
    bool FailOpen(IpcResult result);
    bool RunHandshake();
    bool VersionAccepted() const;
    bool HasRoomFor(std::uint64_t recordBytes) const;
    SendResult SendWithRetries();

    IpcPlatform& platform_;
    Sleeper& sleeper_;
    std::stop_token stop_;

    IpcResult resultCode_ = IpcResult::Ok;
    IpcWindow serverWindow_ = 0;
    std::uint32_t messageId_ = 0;
    std::uint16_t atom_ = 0;
    IpcMapping mappingHandle_ = 0;
    std::uint8_t* view_ = nullptr;

    std::uint8_t* nextFree_ = nullptr;
    std::uint32_t versionWord1_ = 0;
    std::uint32_t versionWord2_ = 0;
    std::uint32_t clientVersion_ = 1004;
    // Counts the opens that got as far as naming the block, so every attempt uses a fresh name.
    std::uint32_t openCounter_ = 0;
    DestinationTable destinations_;
};

// The one client of the process, closed when the program ends.
CFSUIPC& ProcessFsuipcClient();

}  // namespace lumeridan
