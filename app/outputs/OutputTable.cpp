#include "app/outputs/OutputTable.h"

namespace lumeridan {

void OutputTable::Add(Row row, AnnouncementOutput& output, bool enabled) {
    entries_.push_back(std::unique_ptr<Entry>(new Entry{row, output, enabled}));
}

void OutputTable::SetEnabled(Row row, bool enabled) {
    if (Entry* entry = Find(row)) {
        entry->enabled = enabled;
    }
}

bool OutputTable::Enabled(Row row) const {
    const Entry* entry = Find(row);
    return entry != nullptr && entry->enabled;
}

void OutputTable::Announce(const Announcement& announcement) const {
    for (const auto& entry : entries_) {
        if (entry->enabled) {
            entry->output.Announce(announcement);
        }
    }
}

AnnouncementObserver OutputTable::Observer() const {
    return [this](const Announcement& announcement, bool) { Announce(announcement); };
}

OutputTable::Entry* OutputTable::Find(Row row) const {
    for (const auto& entry : entries_) {
        if (entry->row == row) {
            return entry.get();
        }
    }
    return nullptr;
}

}  // namespace lumeridan
