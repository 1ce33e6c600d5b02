#include "app/outputs/OutputTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumeridan {

namespace {

class Recorder final : public AnnouncementOutput {
  public:
    Recorder(std::string name, std::vector<std::string>& heard)
        : name_(std::move(name)), heard_(heard) {}
    void Announce(const Announcement& announcement) override {
        heard_.push_back(name_ + ": " + announcement.text);
    }

  private:
    std::string name_;
    std::vector<std::string>& heard_;
};

Announcement Text(const std::string& text) {
    Announcement announcement;
    announcement.text = text;
    return announcement;
}

}  // namespace

TEST(OutputTableTest, EachLineReachesTheOutputsSwitchedOnInTheOrderTheyWereAdded) {
    std::vector<std::string> heard;
    Recorder window("window", heard), speech("speech", heard), overlay("overlay", heard);
    OutputTable table;
    table.Add(OutputTable::Row::Window, window, true);
    table.Add(OutputTable::Row::Speech, speech, false);
    table.Add(OutputTable::Row::Overlay, overlay, true);
    const AnnouncementObserver observer = table.Observer();

    observer(Text("one"), true);
    table.SetEnabled(OutputTable::Row::Speech, true);
    table.SetEnabled(OutputTable::Row::Overlay, false);
    // A row this front-end does not have is left alone.
    table.SetEnabled(OutputTable::Row::Console, true);
    observer(Text("two"), false);

    EXPECT_EQ(heard, (std::vector<std::string>{"window: one", "overlay: one", "window: two",
                                               "speech: two"}));
    EXPECT_TRUE(table.Enabled(OutputTable::Row::Speech));
    EXPECT_FALSE(table.Enabled(OutputTable::Row::Overlay));
    EXPECT_FALSE(table.Enabled(OutputTable::Row::Console));
}

}  // namespace lumeridan
