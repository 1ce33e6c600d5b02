#include "tools/fsuipc-standin/FsuipcStandin.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "links/fsuipc/FsuipcOffsets.h"
#include "links/fsuipc/RequestBlock.h"
#include "protocol/fsuipc/PositionEncoding.h"

namespace lumeridan {

namespace {

constexpr std::uint32_t kModuleVersion = 0x39200000;
constexpr std::uint32_t kTooOldModuleVersion = 0x19980004;
constexpr std::uint32_t kModuleSignature = 0xFADE0007;

bool ReadsPosition(const RequestRecord& record) {
    return record.type == request_block::kReadType &&
           record.offset >= fsuipc_offset::kLatitudeLow &&
           record.offset < fsuipc_offset::kPositionEnd;
}

bool WritesTo(const RequestRecord& record, std::uint32_t offset) {
    return record.type == request_block::kWriteType && record.offset == offset;
}

}  // namespace

FsuipcStandin::FsuipcStandin(const StandinOptions& options, std::vector<FlightSample> track,
                             std::ostream& out)
    : options_(options), track_(std::move(track)), out_(out) {}

bool FsuipcStandin::Misbehaving() const {
    return messagesServed_ > options_.after;
}

ModuleServer::Outcome FsuipcStandin::Serve(std::uint8_t* block, std::size_t blockSize) {
    ++messagesServed_;
    ModuleServer::Outcome outcome;
    if (Misbehaving()) {
        switch (options_.misbehaviour) {
            case Misbehaviour::NoAnswer:
                outcome.reply = ModuleServer::Reply::Silent;
                return outcome;
            case Misbehaviour::BadAnswer:
                outcome.answer = 0;
                return outcome;
            case Misbehaviour::Vanish:
                outcome.reply = ModuleServer::Reply::Vanish;
                return outcome;
            case Misbehaviour::None:
            case Misbehaviour::RejectVersion:
                break;
        }
    }
    // The client's own version write at 0x330A lands on the second word; a real module keeps
    // reporting its signature regardless.
    offsets_.Store32(fsuipc_offset::kVersionWord1,
                     options_.misbehaviour == Misbehaviour::RejectVersion ? kTooOldModuleVersion
                                                                          : kModuleVersion);
    offsets_.Store32(fsuipc_offset::kVersionWord2, kModuleSignature);
    const std::vector<RequestRecord> records = ParseRequestBlock(block, blockSize);
    UpdatePosition(records);
    ApplyRequestRecords(block, records, offsets_);
    ReportTexts(block, records);
    return outcome;
}

std::size_t FsuipcStandin::CurrentSampleIndex() const {
    if (options_.speed <= 0.0) {
        return polls_ - 1;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<std::size_t>(elapsed.count() * options_.speed / options_.sampleIntervalSec);
}

void FsuipcStandin::UpdatePosition(const std::vector<RequestRecord>& records) {
    if (std::none_of(records.begin(), records.end(), ReadsPosition)) {
        return;
    }
    ++polls_;
    if (track_.empty()) {
        return;
    }
    const std::size_t index = std::min(CurrentSampleIndex(), track_.size() - 1);
    const FlightSample& sample = track_[index];
    StorePosition(sample, offsets_);
    if (options_.verbose) {
        out_ << "poll " << polls_ << " sample " << index + 1 << ": " << sample.latitude << ","
             << sample.longitude << "," << sample.altitudeFt << "," << sample.trueHeading
             << std::endl;
    }
}

void FsuipcStandin::ReportTexts(const std::uint8_t* block,
                                const std::vector<RequestRecord>& records) {
    std::uint32_t timeBytes = 0;
    for (const RequestRecord& record : records) {
        if (WritesTo(record, fsuipc_offset::kMessageTime)) {
            timeBytes = record.size;
        }
    }
    std::uint8_t seconds[2];
    offsets_.Read(fsuipc_offset::kMessageTime, seconds, sizeof seconds);
    for (const RequestRecord& record : records) {
        if (!WritesTo(record, fsuipc_offset::kMessageText)) {
            continue;
        }
        const char* text = reinterpret_cast<const char*>(block + record.dataPosition);
        const std::string shown(text, strnlen(text, record.size));
        out_ << "show " << (seconds[0] | seconds[1] << 8) << "s " << record.size << "+" << timeBytes
             << " bytes: " << shown << std::endl;
    }
}

}  // namespace lumeridan
