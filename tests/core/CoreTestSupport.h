#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/AnnouncerSettings.h"
#include "core/DataFilePrompt.h"
#include "core/PoiRecord.h"

namespace lumeridan {

// The cosine the pipeline stores for a sample at latitude (same short degree factor).
inline double CosLatitudeAt(double latitude) {
    return std::cos(latitude * 0.01745329);
}

inline PoiRecord Landmark(double latitude, double longitude, std::int32_t value = 0,
                          std::string name = "Spot", std::string region = "Region") {
    return PoiRecord{std::move(name), value, latitude, longitude, std::move(region)};
}

// Settings as the dialog would write them, everything else at its defaults.
inline DialogSettings Dialog(std::int32_t scanRangeNm, bool frontOnly = false,
                             std::uint32_t kindMask = 0x3F) {
    DialogSettings values;
    values.scanRangeNm = scanRangeNm;
    values.frontOnly = frontOnly ? 1 : 0;
    values.kindMask = kindMask;
    return values;
}

// Answers the loader's prompt from a script and records what it was asked about. Once the
// script is used up it cancels.
class ScriptedPrompt final : public DataFilePrompt {
  public:
    explicit ScriptedPrompt(std::vector<std::optional<std::string>> answers = {})
        : answers_(std::move(answers)) {}

    std::optional<std::string> AskForDataFile(const std::string& fileName,
                                              std::stop_token) override {
        asked.push_back(fileName);
        if (next_ == answers_.size()) {
            return std::nullopt;
        }
        return answers_[next_++];
    }

    std::vector<std::string> asked;

  private:
    std::vector<std::optional<std::string>> answers_;
    std::size_t next_ = 0;
};

}  // namespace lumeridan
