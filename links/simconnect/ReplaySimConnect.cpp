#include "links/simconnect/ReplaySimConnect.h"

#include <cstdlib>

#include "core/TrackFile.h"

namespace lumeridan {

namespace {

// Empty for a track that can be replayed.
std::string DescribeProblem(const std::string& path, const TrackParseResult& track) {
    if (track.error) {
        return DescribeTrackError(path, *track.error);
    }
    return track.samples.empty() ? path + ": holds no sample" : "";
}

}  // namespace

ReplaySimConnect::ReplaySimConnect(std::string trackPath) : trackPath_(std::move(trackPath)) {}

void ReplaySimConnect::SetTrackPath(std::string path) {
    std::lock_guard lock(mutex_);
    trackPath_ = std::move(path);
}

std::string ReplaySimConnect::TrackPath() const {
    std::lock_guard lock(mutex_);
    return trackPath_;
}

void ReplaySimConnect::SetTextSink(TextSink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

std::string ReplaySimConnect::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

bool ReplaySimConnect::Open(const std::string&) {
    std::lock_guard lock(mutex_);
    if (trackPath_.empty()) {
        lastError_ = "no track to replay: give one with --replay-track FILE";
        return false;
    }
    TrackParseResult track = ReadTrackFile(trackPath_);
    lastError_ = DescribeProblem(trackPath_, track);
    if (!lastError_.empty()) {
        return false;
    }
    samples_ = std::move(track.samples);
    nextSample_ = 0;
    pending_.clear();
    open_ = true;
    return true;
}

bool ReplaySimConnect::RequestPosition() {
    std::lock_guard lock(mutex_);
    if (!open_ || nextSample_ >= samples_.size()) {
        return false;
    }
    // Answered as the simulator answers the link's request: the user aircraft, under the
    // sample definition.
    pending_.push_back(SimConnectRecord::MakeSampleData(SAMPLE_REQUEST_ID, SAMPLE_DEFINITION_ID, 0,
                                                        samples_[nextSample_++]));
    if (nextSample_ == samples_.size()) {
        pending_.push_back(SimConnectRecord::Make(SimConnectRecord::kQuit));
    }
    return true;
}

void ReplaySimConnect::PressIdent() {
    std::lock_guard lock(mutex_);
    identPressed_ = true;
}

bool ReplaySimConnect::RequestIdent() {
    std::lock_guard lock(mutex_);
    if (!open_) {
        return false;
    }
    pending_.push_back(SimConnectRecord::MakeIdentData(identPressed_));
    identPressed_ = false;
    return true;
}

bool ReplaySimConnect::Dispatch(const SimConnectRecordHandler& handler) {
    std::deque<SimConnectRecord::Bytes> records;
    {
        std::lock_guard lock(mutex_);
        if (!open_ || !handler) {
            return false;
        }
        records.swap(pending_);
    }
    // Unlocked: the handler shows texts through this object.
    for (const auto& record : records) {
        handler(record.data(), static_cast<std::uint32_t>(record.size()));
    }
    return true;
}

bool ReplaySimConnect::ShowText(const std::string& text, float seconds) {
    TextSink sink;
    {
        std::lock_guard lock(mutex_);
        if (!open_) {
            return false;
        }
        sink = sink_;
    }
    if (sink) {
        // As the simulator shows it: up to the first NUL.
        sink(ShownText{text.substr(0, text.find('\0')), seconds});
    }
    return true;
}

void ReplaySimConnect::Close() {
    std::lock_guard lock(mutex_);
    open_ = false;
    pending_.clear();
}

}  // namespace lumeridan
