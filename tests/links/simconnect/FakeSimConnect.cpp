#include "tests/links/simconnect/FakeSimConnect.h"

#include <sstream>

namespace {

std::string Describe(SimConnectHandle handle) {
    return handle == FakeSimConnect::kHandle ? "handle" : "other-handle";
}

template <typename T>
void Append(std::ostringstream& out, const T& value) {
    out << value;
}

// Window and event handles: the link passes none.
void Append(std::ostringstream& out, void* pointer) {
    out << (pointer ? "non-null" : "0");
}

void Append(std::ostringstream& out, const char* text) {
    out << (text ? text : "(null)");
}

}  // namespace

template <typename... Arguments>
void FakeSimConnect::Record(const char* function, const Arguments&... arguments) {
    std::ostringstream out;
    out << function << '(';
    const char* separator = "";
    ((out << separator, Append(out, arguments), separator = ", "), ...);
    out << ')';
    std::lock_guard lock(mutex_);
    log_.push_back(out.str());
}

void FakeSimConnect::ScriptOpenResults(std::vector<SimConnectResult> results,
                                       SimConnectResult afterwards) {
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

SimConnectResult FakeSimConnect::SimConnect_Open(SimConnectHandle* handle, const char* clientName,
                                                 void* notificationWindow,
                                                 std::uint32_t notificationMessage,
                                                 void* eventHandle,
                                                 std::uint32_t configurationIndex) {
    Record("SimConnect_Open", clientName, notificationWindow, notificationMessage, eventHandle,
           configurationIndex);
    std::lock_guard lock(mutex_);
    SimConnectResult result = laterOpenResult_;
    if (!openResults_.empty()) {
        result = openResults_.front();
        openResults_.pop_front();
    }
    if (result >= 0) {
        *handle = kHandle;
    }
    return result;
}

SimConnectResult FakeSimConnect::SimConnect_AddToDataDefinition(
    SimConnectHandle handle, std::uint32_t definitionId, const char* variableName,
    const char* unitsName, std::uint32_t dataType, float epsilon, std::uint32_t datumId) {
    Record("SimConnect_AddToDataDefinition", Describe(handle), definitionId, variableName,
           unitsName, dataType, epsilon, datumId);
    return 0;
}

SimConnectResult FakeSimConnect::SimConnect_RequestDataOnSimObject(
    SimConnectHandle handle, std::uint32_t requestId, std::uint32_t definitionId,
    std::uint32_t objectId, std::uint32_t period, std::uint32_t flags, std::uint32_t origin,
    std::uint32_t interval, std::uint32_t limit) {
    Record("SimConnect_RequestDataOnSimObject", Describe(handle), requestId, definitionId, objectId,
           period, flags, origin, interval, limit);
    return 0;
}

SimConnectResult FakeSimConnect::SimConnect_CallDispatch(SimConnectHandle handle,
                                                         SimConnectDispatchProc dispatch,
                                                         void* context) {
    Record("SimConnect_CallDispatch", Describe(handle));
    std::deque<SimConnectRecord::Bytes> records;
    {
        std::lock_guard lock(mutex_);
        records.swap(records_);
    }
    for (const auto& record : records) {
        dispatch(record.data(), static_cast<std::uint32_t>(record.size()), context);
    }
    return 0;
}

SimConnectResult FakeSimConnect::SimConnect_Text(SimConnectHandle handle, std::uint32_t textType,
                                                 float durationSec, std::uint32_t eventId,
                                                 std::uint32_t size, const char* text) {
    Record("SimConnect_Text", Describe(handle), textType, durationSec, eventId, size, text);
    std::lock_guard lock(mutex_);
    texts_.push_back(TextCall{handle, textType, durationSec, eventId, size, text});
    return 0;
}

SimConnectResult FakeSimConnect::SimConnect_Close(SimConnectHandle handle) {
    Record("SimConnect_Close", Describe(handle));
    return 0;
}
