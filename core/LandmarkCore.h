#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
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
#include "WorldMap.h"

namespace lumeridan {

// Everything the core keeps between samples: the settings block, the three landmark lists, where
// they were loaded and which kind is announced next. The program owns one (LumeridanProcess);
// tests and replays make their own. The settings block belongs to the dialog thread; the rest to
// the one link run serving samples at a time.
class LandmarkCore {
  public:
    LandmarkCore();

    // The block the dialog writes on each "&Set!"; a link run copies it when it starts.
    AnnouncerSettings& GetActiveSettings() { return settings_; }

    // Drops samples below the suppression altitude; otherwise stores the cosine of the latitude
    // in settings, reloads the lists when the aircraft has left the loaded area and returns the
    // next line, or nothing when no enabled kind has a landmark in range. A run passes its own
    // settings and stop: a stop ends the pauses, a data-file question and a load under way.
    std::optional<Announcement> ProcessSample(const FlightSample& sample,
                                              AnnouncerSettings& settings, std::stop_token stop);
    // The same with the core's own block and no stop, for replays and tests.
    std::optional<Announcement> ProcessSample(const FlightSample& sample) {
        return ProcessSample(sample, settings_, {});
    }
    // Why ProcessSample made no line of sample with settings, in the pilot's words: "Below 10000
    // ft", "No announcement enabled" or "Nothing new in range".
    static std::string Silence(const FlightSample& sample, const AnnouncerSettings& settings);
    void RefreshLandmarks(const FlightSample& sample, const AnnouncerSettings& settings,
                          std::stop_token stop = {});
    std::optional<Announcement> AnnounceNext(const FlightSample& sample,
                                             const AnnouncerSettings& settings,
                                             std::stop_token stop = {});

    // Every landmark counts as new again: each link run starts so, since a new "&Set!" may be a
    // new flight.
    void ForgetAnnounced() { fresh_.Forget(); }
    // The landmarks announced lately, left out for the settings' freshMinutes.
    FreshLandmarks& Fresh() { return fresh_; }

    // The snapshot published after each processed sample, for a window on another thread.
    const RadarFeed& Radar() const { return radar_; }
    // Whether anything shows the radar; when nothing does (a replay without pictures), no
    // snapshot is taken, the feed keeps the last one and the map is not read.
    void SetRadarShown(bool shown) { radarShown_ = shown; }
    // The radar shows nothing until the next processed sample: a new run's link must not be
    // taken for the old one's picture.
    void ClearRadar() { radar_.Publish(nullptr); }

    // Services; set them before a worker starts using this core.
    void SetSleeper(Sleeper& sleeper) { sleeper_ = &sleeper; }
    void SetPrompt(DataFilePrompt& prompt) { prompt_ = &prompt; }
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
    std::string dataDirectory_;
    std::vector<std::string> searchDirectories_;
    DataNotice dataNotice_;
    bool everyLoad_ = false;
    std::array<std::string, 3> toldPaths_;
    std::optional<Announcement> lastAnnouncement_;
    FreshLandmarks fresh_;
    RadarFeed radar_;
    bool radarShown_ = true;
    std::shared_ptr<const WorldMap> map_;
    bool mapLooked_ = false;
};

}  // namespace lumeridan
