#pragma once

#include <string>

#include "app/speech/SpeechService.h"

namespace lumeridan::qt {

// A voice that is there and says nothing, for dialogs whose speech a test does not hear.
class SilentVoice final : public SpeechService {
  public:
    bool Open() override { return true; }
    void Speak(const std::string&) override {}
};

}  // namespace lumeridan::qt
