#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "app/speech/WavFile.h"
#include "tests/app/speech/WavReading.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

// The process may write files of no more than limit bytes while it lives: a disk that fills up.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

}  // namespace

// Cut short in the middle of a sample, the file still tells the truth about what it holds.
TEST(WavFileFailureTest, AFileCutShortKeepsAHeaderThatMatchesItsBytes) {
    TempDirectory directory;
    const auto path = directory.Path() / "cut.wav";
    std::optional<std::string> error;
    {
        const FileSizeLimit limit(44 + 10001);
        WavFile file(path.string(), 16000);
        file.AppendSilence(8000);
        file.Close();
        error = file.Error();
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "File too large");
    const std::optional<WavFacts> facts = ReadWav(path);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->dataBytes, 10000u);
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 10000u);
}

TEST(WavFileFailureTest, AFullDiskIsToldWithTheSystemsWords) {
    WavFile file("/dev/full", 16000);
    file.AppendSilence(16000);
    file.Close();
    ASSERT_TRUE(file.Error());
    EXPECT_EQ(*file.Error(), "No space left on device");
}

}  // namespace lumeridan
