#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "core/FlightSample.h"
#include "protocol/fsuipc/ModuleOffsets.h"
#include "protocol/fsuipc/ModuleServer.h"
#include "protocol/fsuipc/RequestRecords.h"
#include "tools/fsuipc-standin/StandinOptions.h"

namespace lumeridan {

// What the stand-in does with each message: keeps the version words and the aircraft's position
// in its offsets, serves the block and reports the texts written to it.
class FsuipcStandin {
  public:
    FsuipcStandin(const StandinOptions& options, std::vector<FlightSample> track,
                  std::ostream& out);

    ModuleServer::Outcome Serve(std::uint8_t* block, std::size_t blockSize);

  private:
    bool Misbehaving() const;
    void UpdatePosition(const std::vector<RequestRecord>& records);
    void ReportTexts(const std::uint8_t* block, const std::vector<RequestRecord>& records);
    std::size_t CurrentSampleIndex() const;

    StandinOptions options_;
    std::vector<FlightSample> track_;
    std::ostream& out_;
    ModuleOffsets offsets_;
    unsigned messagesServed_ = 0;
    std::size_t polls_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace lumeridan
