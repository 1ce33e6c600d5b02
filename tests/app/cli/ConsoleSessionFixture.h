#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/CliOptions.h"
#include "app/cli/ConsoleOutput.h"
#include "app/cli/ConsoleSession.h"
#include "core/AnnouncerSettings.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"
#include "tests/support/Eventually.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

// A stream that other threads may write while the test reads it.
class SharedStream {
  public:
    std::ostream& Stream() { return stream_; }
    std::string Text() const;

  private:
    // No put area of its own, so every character passes the lock.
    class Buffer : public std::streambuf {
      public:
        mutable std::mutex mutex;
        std::string text;

      protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* characters, std::streamsize count) override;
    };
    Buffer buffer_;
    std::ostream stream_{&buffer_};
};

// Lines written as the shown channel, with the outcome each write reports.
class RecordedLines {
  public:
    LineWriter Writer();
    std::string Text() const;
    void SetOutcome(LineWrite outcome);
    std::size_t Attempts() const;

  private:
    mutable std::mutex mutex_;
    std::size_t attempts_ = 0;
    std::string text_;
    LineWrite outcome_;
};

// A console session on fresh shared state, recording pauses instead of taking them, over one
// worker per link of this build that runs until stopped unless a test chooses otherwise. Run
// serves the dialog thread on a thread of the test's own.
class ConsoleSessionFixture : public ::testing::Test {
  protected:
    void TearDown() override;

    // Makes the session; the workers run body (default: until stopped).
    void Make(std::function<void(std::stop_token)> body = {});
    std::optional<FieldRefusal> Start(const std::vector<std::string>& arguments);
    void RunInBackground();
    void EndAndJoin();
    bool RunReturned() const { return runReturned_; }

    std::vector<LinkMode> WorkersStarted() const;

    LinkFlags flags;
    StatusChannel status;
    std::atomic<int> workersEnded{0};
    AnnouncerSettings settings;
    RecordingSleeper sleeper;
    RecordedLines shown;
    SharedStream err;
    ConsoleOutput output{shown.Writer(), err.Stream()};
    std::vector<std::string> askedFiles;
    std::unique_ptr<ConsoleSession> session;

  private:
    mutable std::mutex mutex_;
    std::vector<LinkMode> started_;
    std::thread runner_;
    std::atomic<bool> runReturned_{false};
};

}  // namespace lumeridan
