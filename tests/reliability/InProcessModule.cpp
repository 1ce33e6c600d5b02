#include "tests/reliability/InProcessModule.h"

#include <string>

#include "links/fsuipc/RequestBlock.h"
#include "protocol/fsuipc/RequestRecords.h"

namespace lumeridan {

namespace {

StandinOptions ModuleOptions() {
    StandinOptions options;
    options.speed = 0.0;  // one track sample per poll, however fast the test runs
    return options;
}

std::uint32_t NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Headers a module must never be trusted with: a size reaching past the block, an unknown type,
// a destination index nobody registered.
void RewriteRecordHeaders(std::uint8_t* block, const std::vector<RequestRecord>& records,
                          std::uint32_t noise) {
    for (const RequestRecord& record : records) {
        const std::size_t header = record.dataPosition - (record.type == request_block::kReadType
                                                              ? request_block::kReadHeaderBytes
                                                              : request_block::kWriteHeaderBytes);
        request_block::StoreLe32(block + header + request_block::kSizeField, 0xFFFFFFF0u);
        if (record.type == request_block::kReadType) {
            request_block::StoreLe32(block + header + request_block::kDestinationField, noise);
        }
    }
    if (!records.empty()) {
        request_block::StoreLe32(block, 0x7F7F7F7Fu);  // the first record's type
    }
}

}  // namespace

InProcessModule::InProcessModule(std::string directory, std::vector<FlightSample> track)
    : directory_(std::move(directory)), standin_(ModuleOptions(), std::move(track), discarded_) {}

InProcessModule::~InProcessModule() {
    Stop();
}

bool InProcessModule::Start() {
    Stop();
    server_ = std::make_unique<ModuleServer>(
        directory_, "UIPCMAIN",
        [this](std::uint8_t* block, std::size_t blockSize) { return Serve(block, blockSize); });
    std::string error;
    if (!server_->Listen(error)) {
        server_.reset();
        return false;
    }
    stop_ = false;
    thread_ = std::thread([this] { server_->Run([this] { return stop_.load(); }); });
    return true;
}

void InProcessModule::Stop() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (server_) {
        server_->Close();
        server_.reset();
    }
}

ModuleServer::Outcome InProcessModule::Serve(std::uint8_t* block, std::size_t blockSize) {
    ++received_;
    ModuleServer::Outcome outcome;
    switch (mode_.load()) {
        case ModuleMode::Normal:
            return standin_.Serve(block, blockSize);
        case ModuleMode::Silent:
            outcome.reply = ModuleServer::Reply::Silent;
            return outcome;
        case ModuleMode::BadAnswer:
            outcome.answer = 0;
            return outcome;
        case ModuleMode::Garbage:
            for (std::size_t i = 0; i + 4 <= blockSize; i += 4) {
                request_block::StoreLe32(block + i, NextNoise(noise_));
            }
            return outcome;
        case ModuleMode::RewriteHeaders: {
            const std::vector<RequestRecord> records = ParseRequestBlock(block, blockSize);
            outcome = standin_.Serve(block, blockSize);
            RewriteRecordHeaders(block, records, NextNoise(noise_));
            return outcome;
        }
        case ModuleMode::Vanish:
            outcome.reply = ModuleServer::Reply::Vanish;
            return outcome;
    }
    return outcome;
}

}  // namespace lumeridan
