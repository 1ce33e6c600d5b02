#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Wording.h"

namespace lumeridan {

// A voice of the platform. Open once before the first line; Speak returns when the line has been
// spoken (or could not be), which is what lets the speech output drop lines that waited too long.
class SpeechService {
  public:
    virtual ~SpeechService() = default;
    // False when this machine has no such service (no daemon, no engine, no file to write).
    virtual bool Open() = 0;
    virtual void Speak(const std::string& text) = 0;
    // Between lines, on the thread that speaks: the lines after this are in language. False when
    // this machine has no voice of it, and the default voice reads them. Until the first call the
    // voice is the one the user configured, which the English lines have always had.
    virtual bool UseLanguage(Language language) {
        (void)language;
        return true;  // one voice for every language
    }
    // Any thread: an Open or Speak under way returns soon, and every later one at once. The end
    // of the voice, so that a stop never waits for a service that does not answer.
    virtual void Interrupt() {}
};

// The platform's speech service with the voice, rate and language the user configured for it:
// speech-dispatcher on Linux, SAPI 5 on Windows.
std::unique_ptr<SpeechService> MakeSpeakers();
// Told once, with the system's words, when a recording loses what it was to hold.
using WriteFailed = std::function<void(const std::string& reason)>;
// A voice that writes everything it says, one line after the other, into one WAV file at path,
// completed when the service is destroyed.
std::unique_ptr<SpeechService> MakeWavRecorder(const std::string& path,
                                               WriteFailed writeFailed = {});

}  // namespace lumeridan
