#include "app/settings/SettingsKeeper.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lumeridan {

namespace {

// A store in memory that can be told to keep nothing, as a read-only file does.
class MemoryStore final : public SettingsStore {
  public:
    std::optional<std::string> Read(const std::string& key) const override {
        const auto found = entries.find(key);
        return found == entries.end() ? std::nullopt : std::optional(found->second);
    }
    void Write(const std::string& key, const std::string& text) override { entries[key] = text; }
    void RemoveAll() override { entries.clear(); }
    bool Kept() override { return !refusing; }
    std::string Place() const override { return "memory"; }

    std::map<std::string, std::string> entries;
    bool refusing = false;
};

class SilentOutput final : public AnnouncementOutput {
  public:
    void Announce(const Announcement&) override {}
};

class SettingsKeeperTest : public ::testing::Test {
  protected:
    SettingsKeeperTest() {
        for (OutputTable::Row row :
             {OutputTable::Row::Speech, OutputTable::Row::Overlay, OutputTable::Row::FlightLog}) {
            outputs.Add(row, output, false);
        }
    }

    LinkFlags flags;
    SilentOutput output;
    OutputTable outputs;
    MemoryStore store;
};

// What a pilot left in one run is what the next run opens with, in the store's own keys, so
// that settings kept before the keeper existed are read as they were written.
TEST_F(SettingsKeeperTest, TheSwitchesTurnTheirOutputsAndEverythingLeftOpensTheNextRun) {
    store.entries = {{"scanRangeNm", "250"}, {"speak", "1"}, {"flightLog", "0"}};
    SettingsKeeper keeper(&store, flags, outputs);
    EXPECT_EQ(keeper.Kept().dialog.scanRangeNm, 250);
    EXPECT_TRUE(keeper.Kept().outputs.speak);
    EXPECT_FALSE(keeper.Kept().outputs.flightLog);

    keeper.Switch(OutputSwitch::SimulatorText, false);
    keeper.Switch(OutputSwitch::Overlay, true);
    keeper.Switch(OutputSwitch::FlightLog, true);
    EXPECT_FALSE(flags.simulatorText);
    EXPECT_TRUE(outputs.Enabled(OutputTable::Row::Overlay));
    EXPECT_TRUE(outputs.Enabled(OutputTable::Row::FlightLog));
    EXPECT_FALSE(outputs.Enabled(OutputTable::Row::Speech));  // only what was turned

    DialogSettings applied;
    applied.periodSec = 30;
    keeper.SetAccepted(applied);
    keeper.SetWebPage(true, "0.0.0.0:8474");
    keeper.SetOverlayPosition({-40, 700});
    keeper.SetDialogPlace({10, 20, 700, 720});
    keeper.SetAskWithIdent(true);
    EXPECT_TRUE(flags.askWithIdent);
    ASSERT_TRUE(keeper.Keep());

    EXPECT_EQ(store.entries.at("simulatorText"), "0");
    EXPECT_EQ(store.entries.at("webAddress"), "0.0.0.0:8474");
    const SavedSettings next = SettingsKeeper(&store, flags, outputs).Kept();
    EXPECT_EQ(next.dialog.periodSec, 30);
    EXPECT_EQ(next.dialog.scanRangeNm, 100);  // the accepted settings replace the kept ones
    EXPECT_FALSE(next.outputs.simulatorText);
    EXPECT_TRUE(next.outputs.speak);
    EXPECT_TRUE(next.outputs.overlay);
    EXPECT_TRUE(next.outputs.flightLog);
    EXPECT_TRUE(next.webPage);
    EXPECT_TRUE(next.askWithIdent);
    ASSERT_TRUE(next.overlayPosition && next.dialogPlace);
    EXPECT_EQ(next.overlayPosition->y, 700);
    EXPECT_EQ(next.dialogPlace->height, 720);

    store.RemoveAll();
    EXPECT_EQ(SettingsKeeper(&store, flags, outputs).Kept().dialog.periodSec, 120);
}

// An address that cannot be served is not kept: the next run opens with the last one that
// could, or the empty box that means the default.
TEST_F(SettingsKeeperTest, OnlyAWebAddressThatCanBeReadIsKept) {
    struct Typed {
        const char* address;
        const char* kept;
    };
    const Typed typed[] = {
        {"8475", "8475"},
        {"abc:99999", "8475"},
        {"[::1]:8476", "[::1]:8476"},
        {"127.0.0.1:", "[::1]:8476"},
        {"a b:80", "[::1]:8476"},
        {"", ""},
        {"::1", ""},
    };
    SettingsKeeper keeper(&store, flags, outputs);
    for (const Typed& entry : typed) {
        keeper.SetWebPage(false, entry.address);
        ASSERT_TRUE(keeper.Keep());
        EXPECT_EQ(SettingsKeeper(&store, flags, outputs).Kept().webAddress, entry.kept)
            << entry.address;
    }
}

TEST_F(SettingsKeeperTest, AStoreThatKeepsNothingIsToldAndNoStoreKeepsNothingQuietly) {
    store.refusing = true;
    SettingsKeeper refused(&store, flags, outputs);
    EXPECT_FALSE(refused.Keep());
    EXPECT_EQ(refused.Place(), "memory");

    SettingsKeeper none(nullptr, flags, outputs);
    EXPECT_EQ(none.Kept().dialog.scanRangeNm, DialogSettings{}.scanRangeNm);
    none.Switch(OutputSwitch::Speak, true);
    EXPECT_TRUE(outputs.Enabled(OutputTable::Row::Speech));
    EXPECT_TRUE(none.Keep());
}

}  // namespace

}  // namespace lumeridan
