#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Announcer.h"
#include "AnnouncerSettings.h"
#include "DataFilePrompt.h"
#include "FlightSample.h"
#include "FreshLandmarks.h"
#include "PoiRecord.h"
#include "RadarSnapshot.h"
#include "Sleeper.h"
#include "StopCheck.h"

// Everything the core keeps between samples: the settings block, the three landmark lists, where
// they were loaded and which kind is announced next. The program runs one of these (see
// ProcessCore.h); tests make their own. All but the settings' atomics (the fields the dialog
// writes and the request to forget what was announced) belong to the link worker thread.
class LandmarkCore {
  public:
    LandmarkCore();

    AnnouncerSettings& GetActiveSettings() { return settings_; }

    // Drops samples below the suppression altitude; otherwise stores the cosine of the latitude,
    // reloads the lists when the aircraft has left the loaded area and returns the next line, or
    // nothing when no enabled kind has a landmark in range.
    std::optional<Announcement> ProcessSample(const FlightSample& sample);
    void RefreshLandmarks(const FlightSample& sample, const AnnouncerSettings& settings);
    std::optional<Announcement> AnnounceNext(const FlightSample& sample,
                                             const AnnouncerSettings& settings);

    // Every landmark counts as new again from the next sample on. Any thread.
    void ForgetAnnounced() { settings_.forgetAnnounced = true; }
    // The landmarks announced lately, left out for the settings' freshMinutes.
    FreshLandmarks& Fresh() { return fresh_; }

    // The snapshot published after each processed sample, for a window on another thread.
    const RadarFeed& Radar() const { return radar_; }

    // Services; set them before a worker starts using this core.
    void SetSleeper(Sleeper& sleeper) { sleeper_ = &sleeper; }
    void SetPrompt(DataFilePrompt& prompt) { prompt_ = &prompt; }
    // Asked during a load: a stopped load leaves its list and the load point as they were.
    void SetStopCheck(const StopCheck& stop) { stop_ = &stop; }
    // Directory the three data files are opened in; empty means the working directory.
    void SetDataDirectory(std::string directory) { dataDirectory_ = std::move(directory); }
    // Where a file is looked for, in order, while no data directory is set (an empty entry is the
    // working directory); a file found in none of them is opened in the working directory.
    void SetDataDirectories(std::vector<std::string> directories) {
        searchDirectories_ = std::move(directories);
    }

    PoiList cityList;
    PoiList mountainList;
    PoiList otherList;
    FlightSample lastLoadSample;
    std::int32_t kindCursor = 0;

  private:
    std::string DataPath(const char* fileName) const;
    void PublishRadar(const FlightSample& sample, const AnnouncerSettings& settings);

    AnnouncerSettings settings_;
    Sleeper* sleeper_;
    DataFilePrompt* prompt_;
    const StopCheck* stop_;
    std::string dataDirectory_;
    std::vector<std::string> searchDirectories_;
    std::optional<Announcement> lastAnnouncement_;
    FreshLandmarks fresh_;
    RadarFeed radar_;
};
