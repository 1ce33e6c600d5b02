#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/CliOptions.h"
#include "app/cli/CliSession.h"
#include "app/cli/ConsoleOutput.h"
#include "core/AnnouncerSettings.h"
#include "links/common/LinkFlags.h"
#include "links/common/StatusChannel.h"
#include "tests/support/Eventually.h"
#include "tests/support/RecordingSleeper.h"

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

// A console session on fresh shared state, recording pauses instead of taking them. Workers end
// when told to stop unless a test chooses otherwise; run() serves the dialog thread on a thread of
// the test's own.
class CliSessionFixture : public ::testing::Test {
  protected:
    void TearDown() override;

    // Makes the session; the workers run body (default: until stopRequested).
    void Make(std::function<void()> body = {});
    std::optional<FieldRefusal> Start(const std::vector<std::string>& arguments);
    void RunInBackground();
    void EndAndJoin();
    bool RunReturned() const { return runReturned_; }

    std::vector<std::string> WorkersStarted() const;

    LinkFlags flags;
    StatusChannel status;
    AnnouncerSettings settings;
    RecordingSleeper sleeper;
    SharedStream out;
    SharedStream err;
    ConsoleOutput output{out.Stream(), err.Stream()};
    std::vector<std::string> askedFiles;
    std::unique_ptr<CliSession> session;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> started_;
    std::thread runner_;
    std::atomic<bool> runReturned_{false};
};
