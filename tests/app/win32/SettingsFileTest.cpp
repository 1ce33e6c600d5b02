#include "app/win32/SettingsFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

namespace lumeridan::win32 {

namespace {

// A folder of the test's own under the temporary folder, never the user's %APPDATA%.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("lumeridan-settings-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    SettingsFile File() const { return SettingsFile(folder_.wstring()); }

    std::filesystem::path folder_;
};

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsAndAWrittenFileReadsBack) {
    EXPECT_EQ(File().Read().dialog.scanRangeNm, DialogSettings{}.scanRangeNm);

    SavedSettings changed;
    changed.dialog = {LinkMode::SimConnect, 250, 0, 2000, 60, 5, 0x21};
    changed.outputs = {false, true, true};
    changed.overlayPosition = ScreenPoint{-40, 700};
    File().Write(changed);  // the folder does not exist yet
    const SavedSettings read = File().Read();

    EXPECT_EQ(read.dialog.linkMode, LinkMode::SimConnect);
    EXPECT_EQ(read.dialog.scanRangeNm, 250);
    EXPECT_EQ(read.dialog.frontOnly, 0);
    EXPECT_EQ(read.dialog.suppressBelowFt, 2000);
    EXPECT_EQ(read.dialog.periodSec, 60);
    EXPECT_EQ(read.dialog.displaySec, 5);
    EXPECT_EQ(read.dialog.kindMask, 0x21u);
    EXPECT_FALSE(read.outputs.simulatorText);
    EXPECT_TRUE(read.outputs.speak);
    ASSERT_TRUE(read.overlayPosition.has_value());
    EXPECT_EQ(read.overlayPosition->x, -40);
}

TEST_F(SettingsFileTest, ADamagedFileKeepsWhatSurvivesAndForgetGivesTheDefaults) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "Lumeridan.ini", std::ios::binary)
        << "garbage\r\n[Settings]\r\nscanRangeNm=501\r\nperiodSec=30\r\n=\r\n"
           "link=\xff\xfe\r\nkindMask=99\r\n[Other]\r\ndisplaySec=7\r\n";
    const SavedSettings read = File().Read();
    EXPECT_EQ(read.dialog.scanRangeNm, 100);
    EXPECT_EQ(read.dialog.periodSec, 30);
    EXPECT_EQ(read.dialog.linkMode, LinkMode::Fsuipc);
    EXPECT_EQ(read.dialog.kindMask, 0x3Fu);
    EXPECT_EQ(read.dialog.displaySec, 10);  // another section's key is not ours

    File().Forget();
    EXPECT_EQ(File().Read().dialog.periodSec, 120);
}

}  // namespace

}  // namespace lumeridan::win32
