#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Announcer.h"
#include "AnnouncerSettings.h"
#include "DataFilePrompt.h"
#include "FlightSample.h"
#include "PoiRecord.h"
#include "RadarSnapshot.h"
#include "Sleeper.h"
#include "StopCheck.h"

// Everything the core keeps between samples: the settings block, the three landmark lists, where
// they were loaded and which kind is announced next. The program runs one of these (see
// ProcessCore.h); tests make their own. All but the settings' first seven fields belong to the
// link worker thread.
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

    // Told, on the worker's thread, which file each kind of landmark is read from whenever that
    // changes: always when everyLoad (--verbose), otherwise only when it may surprise the pilot
    // (found past the first place searched, or a file that holds no landmark). A file found
    // nowhere is told with every place searched.
    using DataNotice = std::function<void(const std::string& text)>;
    void SetDataNotice(DataNotice notice, bool everyLoad) {
        dataNotice_ = std::move(notice);
        everyLoad_ = everyLoad;
    }

    PoiList cityList;
    PoiList mountainList;
    PoiList otherList;
    FlightSample lastLoadSample;
    std::int32_t kindCursor = 0;

  private:
    struct DataChoice {
        std::string path;
        bool found = true;       // false: opened in the working directory, as a last try
        bool firstPlace = true;  // found where the search begins (or in the data directory)
    };
    DataChoice DataPath(const char* fileName) const;
    void TellDataChoice(std::size_t file, const DataChoice& choice);
    void PublishRadar(const FlightSample& sample, const AnnouncerSettings& settings);

    AnnouncerSettings settings_;
    Sleeper* sleeper_;
    DataFilePrompt* prompt_;
    const StopCheck* stop_;
    std::string dataDirectory_;
    std::vector<std::string> searchDirectories_;
    DataNotice dataNotice_;
    bool everyLoad_ = false;
    std::array<std::string, 3> toldPaths_;
    std::optional<Announcement> lastAnnouncement_;
    RadarFeed radar_;
};
