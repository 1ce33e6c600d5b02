/*
 * Builds a ConsoleSession for tests over state the test owns, and records what crosses its edges.
 * SharedStream and RecordedLines take every write under a mutex, so other threads can write while
 * the test reads. Make installs one worker per LinkTable row that logs its mode and counts its
 * end. Start parses the arguments and makes the session on first use. RunInBackground runs the
 * session on its own thread, and EndAndJoin and TearDown stop that thread before the session is
 * destroyed.
 */
#include "tests/app/cli/ConsoleSessionFixture.h"

#include "app/process/LinkTable.h"

namespace lumeridan {

std::string SharedStream::Text() const {
    std::lock_guard lock(buffer_.mutex);
    return buffer_.text;
}

SharedStream::Buffer::int_type SharedStream::Buffer::overflow(int_type c) {
    // EOF is not a character, so it is not stored, and not_eof keeps it from being reported as a
    // failure.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        std::lock_guard lock(mutex);
        text.push_back(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
}

// The whole run is appended under one lock, so a string written in one call never interleaves with
// another thread's characters.
std::streamsize SharedStream::Buffer::xsputn(const char* characters, std::streamsize count) {
    std::lock_guard lock(mutex);
    text.append(characters, static_cast<std::size_t>(count));
    return count;
}

LineWriter RecordedLines::Writer() {
    return [this](const std::string& bytes) {
        std::lock_guard lock(mutex_);
        ++attempts_;
        // Only a Written outcome keeps the bytes, but attempts counts every call, so a test can
        // count failed writes too.
        if (outcome_.outcome == LineWrite::Outcome::Written) {
            text_ += bytes;
        }
        return outcome_;
    };
}

std::string RecordedLines::Text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

std::size_t RecordedLines::Attempts() const {
    std::lock_guard lock(mutex_);
    return attempts_;
}

void RecordedLines::SetOutcome(LineWrite outcome) {
    std::lock_guard lock(mutex_);
    outcome_ = std::move(outcome);
}

void ConsoleSessionFixture::Make(std::function<void(std::stop_token)> body) {
    if (!body) {
        // The default worker polls through Eventually until the session asks it to stop.
        body = [](std::stop_token stop) { Eventually([&stop] { return stop.stop_requested(); }); };
    }
    SessionServices services{flags, settings, sleeper, {}};
    for (const LinkRow* row : LinkTable()) {
        // Each entry captures its own row's mode, so WorkersStarted tells which rows the session
        // actually started.
        services.links.push_back({row->mode, [this, body, mode = row->mode](
                                                 const AnnouncerSettings&, std::stop_token stop) {
                                      {
                                          std::lock_guard lock(mutex_);
                                          started_.push_back(mode);
                                      }
                                      body(std::move(stop));
                                      // Counted only after body returns, so workersEnded rises
                                      // only once a worker has really finished.
                                      ++workersEnded;
                                  }});
    }
    session = std::make_unique<ConsoleSession>(std::move(services), status, output,
                                               [this](const std::string& file) {
                                                   askedFiles.push_back(file);
                                                   // Every data-file request is recorded and answered
                                                   // with no file.
                                                   return std::optional<std::string>();
                                               });
}

std::optional<FieldRefusal> ConsoleSessionFixture::Start(
    const std::vector<std::string>& arguments) {
    const CliOptionsResult parsed = ParseCliOptions(arguments);
    // gtest streams the message only when the check fails, so *parsed.error is read only when an
    // error exists.
    EXPECT_FALSE(parsed.error) << *parsed.error;
    if (!session) {
        Make();
    }
    return session->Start(parsed.options);
}

void ConsoleSessionFixture::RunInBackground() {
    runner_ = std::thread([this] {
        session->Run();
        runReturned_ = true;
    });
}

void ConsoleSessionFixture::EndAndJoin() {
    // runner_ is joinable only after RunInBackground and before a join, so this does nothing
    // without a background run or on a second call.
    if (runner_.joinable()) {
        session->End();
        runner_.join();
    }
}

void ConsoleSessionFixture::TearDown() {
    // The join comes first because the runner thread is still inside session->Run.
    EndAndJoin();
    session.reset();
    output.Close();
}

std::vector<LinkMode> ConsoleSessionFixture::WorkersStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

}  // namespace lumeridan
