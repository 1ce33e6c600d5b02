#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "app/speech/SpeechService.h"
#include "app/speech/WavFile.h"

namespace lumeridan {

namespace {

// A quarter of a second between lines, so that they do not run into each other.
constexpr std::uint32_t kPauseDivisor = 4;
// What the engine speaks with until it is told a language.
constexpr const char* kDefaultVoice = "en";

// espeak-ng cannot be started again in a process once it has been terminated (its synthesis then
// never returns), so the engine is started with the first recording and left running until the
// process ends.
int EngineSampleRate() {
    static const int sampleRate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    return sampleRate;
}

int OnSamples(short* samples, int count, espeak_EVENT* events) {
    auto* file = static_cast<WavFile*>(events->user_data);
    if (samples != nullptr && count > 0 && file != nullptr) {
        file->Append(samples, static_cast<std::size_t>(count));
    }
    return 0;
}

// espeak-ng synthesizing into memory; its samples go to the file, never to the speakers.
class EspeakWavRecorder final : public SpeechService {
  public:
    EspeakWavRecorder(std::string path, WriteFailed writeFailed)
        : path_(std::move(path)), writeFailed_(std::move(writeFailed)) {}
    ~EspeakWavRecorder() override {
        if (file_) {
            file_->Close();
            Check();
        }
    }

    bool Open() override {
        const int sampleRate = EngineSampleRate();
        if (sampleRate <= 0) {
            return false;
        }
        espeak_SetSynthCallback(OnSamples);
        espeak_SetVoiceByName(kDefaultVoice);
        file_.emplace(path_, static_cast<std::uint32_t>(sampleRate));
        sampleRate_ = static_cast<std::uint32_t>(sampleRate);
        if (!file_->IsOpen()) {
            file_.reset();
            return false;
        }
        return true;
    }

    void Speak(const std::string& text) override {
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &*file_);
        espeak_Synchronize();
        file_->AppendSilence(sampleRate_ / kPauseDivisor);
        Check();
    }

    bool UseLanguage(Language language) override {
        espeak_VOICE wanted{};
        std::string tag = LanguageTag(language);
        std::transform(tag.begin(), tag.end(), tag.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        wanted.languages = tag.c_str();
        if (espeak_SetVoiceByProperties(&wanted) == EE_OK) {
            return true;
        }
        espeak_SetVoiceByName(kDefaultVoice);
        return false;
    }

  private:
    void Check() {
        if (file_->Error() && !told_) {
            told_ = true;
            if (writeFailed_) {
                writeFailed_(*file_->Error());
            }
        }
    }

    std::string path_;
    WriteFailed writeFailed_;
    bool told_ = false;
    std::optional<WavFile> file_;
    std::uint32_t sampleRate_ = 0;
};

}  // namespace

std::unique_ptr<SpeechService> MakeWavRecorder(const std::string& path, WriteFailed writeFailed) {
    return std::make_unique<EspeakWavRecorder>(path, std::move(writeFailed));
}

}  // namespace lumeridan
