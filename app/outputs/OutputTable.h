#pragma once

#include <memory>
#include <vector>

#include "app/outputs/AnnouncementOutput.h"
#include "core/RelaxedAtomic.h"
#include "links/common/LinkEnvironment.h"

namespace lumeridan {

// The outputs a front-end has, each switched on or off on its own. The front-end adds its rows
// before any worker runs; from then on the worker reads the switches while the dialog thread
// turns them, which is why each one is an atomic.
class OutputTable {
  public:
    enum class Row { Console, Window, Speech, Overlay, FlightLog, Web };

    // output must outlive every worker that announces through Observer.
    void Add(Row row, AnnouncementOutput& output, bool enabled);
    // Turning a row this front-end has not added is a no-op.
    void SetEnabled(Row row, bool enabled);
    bool Enabled(Row row) const;

    // Hands each announcement to the outputs switched on, in the order they were added.
    void Announce(const Announcement& announcement) const;
    // For LumeridanProcess::SetAnnouncementObserver; the table must outlive the workers.
    AnnouncementObserver Observer() const;

  private:
    struct Entry {
        Row row;
        AnnouncementOutput& output;
        RelaxedAtomic<bool> enabled;
    };

    Entry* Find(Row row) const;

    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace lumeridan
