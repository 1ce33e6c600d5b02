#include <windows.h>
// windows.h first: sapi.h builds on its types.
#include <sapi.h>

#include <algorithm>
#include <array>

#include "app/speech/SpeechService.h"

namespace lumeridan {

namespace {

// A line longer than this has surely been cut off by an engine that has stopped.
constexpr DWORD kLongestLineMs = 60000;
// How long a purged voice may take to fall silent before it is let go all the same.
constexpr DWORD kPurgeWaitMs = 500;

// SAPI's format id for a stream described by a WAVEFORMATEX; mingw-w64's sapi library lacks it.
constexpr GUID kWaveFormatExFormat = {
    0xc31adbae, 0x527f, 0x4ff5, {0xa2, 0x30, 0xf6, 0x2b, 0xb6, 0x1f, 0xf7, 0x0c}};

// Where SAPI lists the installed voices; mingw-w64's sapi.h does not name it.
constexpr const wchar_t* kVoicesCategory =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices";

// The Language attributes (hexadecimal LCIDs) a voice of each language may carry, the most
// likely first; English takes the user's own voice and needs none.
struct VoiceLanguage {
    Language language;
    std::array<const wchar_t*, 3> attributes;  // unused places are empty
};

constexpr std::array<VoiceLanguage, 6> kVoiceLanguages{{
    {Language::German, {L"Language=407", L"Language=C07", L"Language=807"}},
    {Language::French, {L"Language=40C", L"Language=C0C", L"Language=100C"}},
    {Language::Spanish, {L"Language=C0A", L"Language=40A", L"Language=80A"}},
    {Language::Italian, {L"Language=410", L"Language=810", nullptr}},
    {Language::Portuguese, {L"Language=416", L"Language=816", nullptr}},
    {Language::Dutch, {L"Language=413", L"Language=813", nullptr}},
}};

std::wstring Wide(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

template <typename Interface>
void Release(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// SAPI 5 with the voice chosen in the system's speech settings; into a WAV file when given one.
// COM is entered on the thread that opens the voice, which is the thread that speaks. A line is
// spoken asynchronously and waited for together with the interrupt event, so that a stop, which
// only sets the event and needs no COM, never waits for the voice.
class SapiVoice final : public SpeechService {
  public:
    explicit SapiVoice(std::string wavPath)
        : wavPath_(std::move(wavPath)), interrupt_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~SapiVoice() override {
        if (stream_ != nullptr) {
            stream_->Close();
        }
        Release(stream_);
        Release(voice_);
        if (comEntered_) {
            CoUninitialize();
        }
        if (interrupt_ != nullptr) {
            CloseHandle(interrupt_);
        }
    }

    bool Open() override {
        if (Interrupted()) {
            return false;
        }
        comEntered_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                    reinterpret_cast<void**>(&voice_)))) {
            return false;
        }
        return wavPath_.empty() || BindToFile();
    }

    // Returns once the line has been said, or at once after an interrupt, which cuts it short.
    void Speak(const std::string& text) override {
        if (Interrupted() || FAILED(voice_->Speak(Wide(text).c_str(), SPF_ASYNC, nullptr))) {
            return;
        }
        const HANDLE ends[] = {voice_->SpeakCompleteEvent(), interrupt_};
        if (WaitForMultipleObjects(2, ends, FALSE, kLongestLineMs) != WAIT_OBJECT_0) {
            // Cut short here, on the voice's own thread, so that nothing still speaks into a
            // stream about to be closed.
            voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
            voice_->WaitUntilDone(kPurgeWaitMs);
        }
    }

    // English, and a language without a voice, go back to the voice of the system's settings.
    bool UseLanguage(Language language) override {
        ISpObjectToken* token = FindVoice(language);
        const bool found = token != nullptr;
        voice_->SetVoice(token);
        Release(token);
        return found || language == Language::English;
    }

    void Interrupt() override { SetEvent(interrupt_); }

  private:
    static ISpObjectToken* FindVoice(Language language) {
        ISpObjectTokenCategory* category = nullptr;
        if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                    IID_ISpObjectTokenCategory,
                                    reinterpret_cast<void**>(&category))) ||
            FAILED(category->SetId(kVoicesCategory, FALSE))) {
            Release(category);
            return nullptr;
        }
        ISpObjectToken* token = nullptr;
        const auto voices = std::find_if(
            kVoiceLanguages.begin(), kVoiceLanguages.end(),
            [language](const VoiceLanguage& entry) { return entry.language == language; });
        for (std::size_t at = 0;
             voices != kVoiceLanguages.end() && token == nullptr &&
             at < voices->attributes.size() && voices->attributes[at] != nullptr;
             ++at) {
            token = FirstToken(category, voices->attributes[at]);
        }
        Release(category);
        return token;
    }

    static ISpObjectToken* FirstToken(ISpObjectTokenCategory* category, const wchar_t* attributes) {
        ISpObjectToken* token = nullptr;
        IEnumSpObjectTokens* tokens = nullptr;
        if (SUCCEEDED(category->EnumTokens(attributes, nullptr, &tokens)) &&
            tokens->Next(1, &token, nullptr) != S_OK) {
            token = nullptr;
        }
        Release(tokens);
        return token;
    }

    bool Interrupted() const { return WaitForSingleObject(interrupt_, 0) == WAIT_OBJECT_0; }

    bool BindToFile() {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = 22050;
        format.wBitsPerSample = 16;
        format.nBlockAlign = format.nChannels * format.wBitsPerSample / 8;
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        if (FAILED(CoCreateInstance(CLSID_SpStream, nullptr, CLSCTX_ALL, IID_ISpStream,
                                    reinterpret_cast<void**>(&stream_))) ||
            FAILED(stream_->BindToFile(Wide(wavPath_).c_str(), SPFM_CREATE_ALWAYS,
                                       &kWaveFormatExFormat, &format, 0))) {
            Release(stream_);
            return false;
        }
        return SUCCEEDED(voice_->SetOutput(stream_, TRUE));
    }

    std::string wavPath_;
    HANDLE interrupt_;  // set for good by Interrupt
    bool comEntered_ = false;
    ISpVoice* voice_ = nullptr;
    ISpStream* stream_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechService> MakeSpeakers() {
    return std::make_unique<SapiVoice>("");
}

// SAPI writes the file itself and tells nothing of a failed write.
std::unique_ptr<SpeechService> MakeWavRecorder(const std::string& path, WriteFailed) {
    return std::make_unique<SapiVoice>(path);
}

}  // namespace lumeridan
