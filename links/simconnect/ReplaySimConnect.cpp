#include "links/simconnect/ReplaySimConnect.h"

#include <algorithm>
#include <cstdlib>

#include "core/TrackFile.h"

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

bool ReplaySimConnect::IsOpenHandle(SimConnectHandle handle) const {
    return open_ && handle == this;
}

SimConnectResult ReplaySimConnect::SimConnect_Open(SimConnectHandle* handle, const char*, void*,
                                                   std::uint32_t, void*, std::uint32_t) {
    std::lock_guard lock(mutex_);
    if (trackPath_.empty()) {
        lastError_ = "no track to replay: give one with --replay-track FILE";
        return kSimConnectFailed;
    }
    TrackParseResult track = ReadTrackFile(trackPath_);
    lastError_ = DescribeProblem(trackPath_, track);
    if (!lastError_.empty() || handle == nullptr) {
        return kSimConnectFailed;
    }
    samples_ = std::move(track.samples);
    nextSample_ = 0;
    pending_.clear();
    open_ = true;
    *handle = this;
    return 0;
}

SimConnectResult ReplaySimConnect::SimConnect_AddToDataDefinition(SimConnectHandle handle,
                                                                  std::uint32_t, const char*,
                                                                  const char*, std::uint32_t, float,
                                                                  std::uint32_t) {
    std::lock_guard lock(mutex_);
    return IsOpenHandle(handle) ? 0 : kSimConnectFailed;
}

SimConnectResult ReplaySimConnect::SimConnect_RequestDataOnSimObject(
    SimConnectHandle handle, std::uint32_t requestId, std::uint32_t definitionId,
    std::uint32_t objectId, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
    std::uint32_t) {
    std::lock_guard lock(mutex_);
    if (!IsOpenHandle(handle) || nextSample_ >= samples_.size()) {
        return kSimConnectFailed;
    }
    pending_.push_back(SimConnectRecord::MakeSampleData(requestId, definitionId, objectId,
                                                        samples_[nextSample_++]));
    if (nextSample_ == samples_.size()) {
        pending_.push_back(SimConnectRecord::Make(SimConnectRecord::kQuit));
    }
    return 0;
}

SimConnectResult ReplaySimConnect::SimConnect_CallDispatch(SimConnectHandle handle,
                                                           SimConnectDispatchProc dispatch,
                                                           void* context) {
    std::deque<SimConnectRecord::Bytes> records;
    {
        std::lock_guard lock(mutex_);
        if (!IsOpenHandle(handle) || dispatch == nullptr) {
            return kSimConnectFailed;
        }
        records.swap(pending_);
    }
    // Unlocked: the callback shows texts through this object.
    for (const auto& record : records) {
        dispatch(record.data(), static_cast<std::uint32_t>(record.size()), context);
    }
    return 0;
}

SimConnectResult ReplaySimConnect::SimConnect_Text(SimConnectHandle handle, std::uint32_t,
                                                   float durationSec, std::uint32_t,
                                                   std::uint32_t size, const char* text) {
    TextSink sink;
    ShownText shown;
    {
        std::lock_guard lock(mutex_);
        if (!IsOpenHandle(handle) || text == nullptr) {
            return kSimConnectFailed;
        }
        // The text ends at its NUL or after size bytes, whichever comes first.
        shown = ShownText{std::string(text, std::find(text, text + size, '\0')), durationSec, size};
        sink = sink_;
    }
    if (sink) {
        sink(shown);
    }
    return 0;
}

SimConnectResult ReplaySimConnect::SimConnect_Close(SimConnectHandle handle) {
    std::lock_guard lock(mutex_);
    if (!IsOpenHandle(handle)) {
        return kSimConnectFailed;
    }
    open_ = false;
    pending_.clear();
    return 0;
}
