#include "tests/links/simconnect/FakeSimConnect.h"

#include <sstream>

namespace lumeridan {

void FakeSimConnect::ScriptOpenResults(std::vector<bool> results, bool afterwards) {
    std::lock_guard lock(mutex_);
    openResults_.assign(results.begin(), results.end());
    laterOpenResult_ = afterwards;
}

void FakeSimConnect::SetOpenProblem(std::string problem) {
    std::lock_guard lock(mutex_);
    openProblem_ = std::move(problem);
}

std::string FakeSimConnect::OpenProblem() const {
    std::lock_guard lock(mutex_);
    return openProblem_;
}

void FakeSimConnect::QueueRecord(SimConnectRecord::Bytes record) {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
}

void FakeSimConnect::Note(std::string event) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(event));
}

std::vector<std::string> FakeSimConnect::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<std::string> FakeSimConnect::Calls(const std::string& function) const {
    std::vector<std::string> calls;
    for (const std::string& entry : Log()) {
        if (entry.starts_with(function + "(")) {
            calls.push_back(entry);
        }
    }
    return calls;
}

std::vector<FakeSimConnect::TextCall> FakeSimConnect::Texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
}

bool FakeSimConnect::Open(const std::string& clientName) {
    std::lock_guard lock(mutex_);
    log_.push_back("Open(" + clientName + ")");
    bool result = laterOpenResult_;
    if (!openResults_.empty()) {
        result = openResults_.front();
        openResults_.pop_front();
    }
    return result;
}

bool FakeSimConnect::RequestPosition() {
    Note("RequestPosition()");
    return true;
}

bool FakeSimConnect::Dispatch(const SimConnectRecordHandler& handler) {
    std::deque<SimConnectRecord::Bytes> records;
    {
        std::lock_guard lock(mutex_);
        log_.push_back("Dispatch()");
        records.swap(records_);
    }
    for (const auto& record : records) {
        handler(record.data(), static_cast<std::uint32_t>(record.size()));
    }
    return true;
}

bool FakeSimConnect::ShowText(const std::string& text, float seconds) {
    std::ostringstream call;
    call << "ShowText(" << text << ", " << seconds << ')';
    std::lock_guard lock(mutex_);
    log_.push_back(call.str());
    texts_.push_back(TextCall{text, seconds});
    return true;
}

void FakeSimConnect::Close() {
    Note("Close()");
}

}  // namespace lumeridan
