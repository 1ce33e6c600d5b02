// Whatever a module leaves in the request block, the client's reply walk must stay inside the
// block and write only the 4-byte variables that its reads registered.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "links/fsuipc/FsuipcClient.h"
#include "links/fsuipc/RequestBlock.h"

using namespace lumeridan;

namespace {

// A module that answers every message by overwriting the block with the fuzzer's bytes.
class FuzzedModule final : public IpcPlatform {
  public:
    FuzzedModule(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    IpcWindow FindWindowByClass(const std::string&) override { return 1; }
    std::uint32_t RegisterMessage(const std::string&) override { return 1; }
    std::uint32_t CurrentProcessId() override { return 1; }
    std::uint16_t AddAtom(const std::string&) override { return 1; }
    void DeleteAtom(std::uint16_t) override {}
    MappingResult CreateMapping(const std::string&, std::uint32_t) override {
        MappingResult result;
        result.handle = 1;
        return result;
    }
    // A heap block of exactly the block's size, so the sanitizer sees any access past it.
    std::uint8_t* MapView(IpcMapping) override {
        block_ = std::make_unique<std::uint8_t[]>(request_block::kBlockSize);
        return block_.get();
    }
    void UnmapView(std::uint8_t*) override { block_.reset(); }
    void CloseMapping(IpcMapping) override {}
    SendResult Send(IpcWindow, std::uint32_t, std::uint16_t, std::stop_token) override {
        if (handshakeDone_) {
            std::memcpy(block_.get(), data_,
                        std::min<std::size_t>(size_, request_block::kBlockSize));
        } else {
            request_block::StoreLe32(block_.get() + 16, 0x19980005);
            request_block::StoreLe32(block_.get() + 36, 0xFADE0000);
            handshakeDone_ = true;
        }
        SendResult result;
        result.delivered = true;
        result.answer = 1;
        return result;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::unique_ptr<std::uint8_t[]> block_;
    bool handshakeDone_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks how many reads were queued; the rest is the block as returned.
    const std::size_t reads = data[0] % 64;
    FuzzedModule module(data + 1, size - 1);
    CFSUIPC client(module, NoSleeper());
    if (!client.Open()) {
        return 0;
    }
    // One heap allocation per destination, so the sanitizer sees a copy of more than 4 bytes.
    std::vector<std::unique_ptr<std::uint32_t>> destinations;
    for (std::size_t i = 0; i < reads; ++i) {
        destinations.push_back(std::make_unique<std::uint32_t>(0));
        client.QueueRead(static_cast<std::uint32_t>(i), destinations.back().get());
    }
    client.QueueWrite(0x3380, 0, nullptr);
    client.Exchange();
    return 0;
}
