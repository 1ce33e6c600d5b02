#include "tests/cli/CliSessionFixture.h"

std::string SharedStream::Text() const {
    std::lock_guard lock(buffer_.mutex);
    return buffer_.text;
}

SharedStream::Buffer::int_type SharedStream::Buffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        std::lock_guard lock(mutex);
        text.push_back(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
}

std::streamsize SharedStream::Buffer::xsputn(const char* characters, std::streamsize count) {
    std::lock_guard lock(mutex);
    text.append(characters, static_cast<std::size_t>(count));
    return count;
}

void CliSessionFixture::Make(std::function<void()> body) {
    if (!body) {
        body = [this] { Eventually([this] { return bool(flags.stopRequested); }); };
    }
    const auto worker = [this, body](std::string name) {
        return [this, body, name] {
            {
                std::lock_guard lock(mutex_);
                started_.push_back(name);
            }
            body();
        };
    };
    session = std::make_unique<CliSession>(
        DialogServices{flags, status, settings, sleeper, worker("SimConnect"), worker("FSUIPC"),
                       worker("FlightGear")},
        output, [this](const std::string& file) {
            askedFiles.push_back(file);
            return std::optional<std::string>();
        });
}

std::optional<FieldRefusal> CliSessionFixture::Start(const std::vector<std::string>& arguments) {
    const CliOptionsResult parsed = ParseCliOptions(arguments);
    EXPECT_FALSE(parsed.error) << *parsed.error;
    if (!session) {
        Make();
    }
    return session->Start(parsed.options);
}

void CliSessionFixture::RunInBackground() {
    runner_ = std::thread([this] {
        session->Run();
        runReturned_ = true;
    });
}

void CliSessionFixture::EndAndJoin() {
    if (runner_.joinable()) {
        session->End();
        runner_.join();
    }
}

void CliSessionFixture::TearDown() {
    EndAndJoin();
    session.reset();
}

std::vector<std::string> CliSessionFixture::WorkersStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}
