#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lumeridan {

// The identifiers this client gives the simulator: the sample data is defined under
// SAMPLE_DEFINITION_ID, every sample request and its answer carry SAMPLE_REQUEST_ID, and every
// line shown goes with TEXT_EVENT_ID.
constexpr std::uint32_t SAMPLE_DEFINITION_ID = 1;
constexpr std::uint32_t SAMPLE_REQUEST_ID = 0;
constexpr std::uint32_t TEXT_EVENT_ID = 2;
// The transponder's IDENT button is defined and asked for apart from the sample, and only while
// the pilot asks with it.
constexpr std::uint32_t IDENT_DEFINITION_ID = 3;
constexpr std::uint32_t IDENT_REQUEST_ID = 1;

// Called once per received record, on the thread inside Dispatch. The record is size bytes long
// and valid only during the call.
using SimConnectRecordHandler = std::function<void(const void* record, std::uint32_t size)>;

// The simulator's client library in the link's terms: one connection at a time, over which the
// link asks for the aircraft's position, receives what has arrived and shows its lines. The
// library itself is found at run time where it exists (SimConnectLibrary_win32, the only place
// that speaks its C interface); a replay substitute and test fakes stand in for it elsewhere.
class SimConnectCalls {
  public:
    virtual ~SimConnectCalls() = default;

    // Connects as clientName and describes the position that RequestPosition asks for; false
    // while no simulator accepts the client.
    virtual bool Open(const std::string& clientName) = 0;
    // Asks once for the user aircraft's position; the answer, a record carrying SAMPLE_REQUEST_ID,
    // comes in a later Dispatch.
    virtual bool RequestPosition() = 0;
    // Asks once for the transponder's IDENT button, defining it at the first ask of a connection;
    // the answer, a record carrying IDENT_REQUEST_ID with the button as a 32-bit integer, comes
    // in a later Dispatch. False where the button cannot be asked for.
    virtual bool RequestIdent() { return false; }
    // Hands every record that has arrived to handler before it returns.
    virtual bool Dispatch(const SimConnectRecordHandler& handler) = 0;
    // Shows text as a printed line for seconds.
    virtual bool ShowText(const std::string& text, float seconds) = 0;
    // Ends the connection; harmless when none is open.
    virtual void Close() = 0;

    // After a failed Open: why, when it is something the pilot must mend rather than a simulator
    // that is not running ("SimConnect library not found"); empty otherwise.
    virtual std::string OpenProblem() const { return {}; }
};

}  // namespace lumeridan
