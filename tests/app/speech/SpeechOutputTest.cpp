#include "app/speech/SpeechOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "core/Announcer.h"
#include "tests/support/Eventually.h"

namespace lumeridan {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

namespace {

Announcement Line(PoiKind kind, std::int32_t clock, std::int32_t distanceNm, std::string name,
                  std::int32_t value, std::string region, std::int32_t displaySec = 10) {
    Announcement announcement;
    announcement.kind = kind;
    announcement.clock = clock;
    announcement.distanceNm = distanceNm;
    announcement.displaySec = displaySec;
    announcement.landmark.name = std::move(name);
    announcement.landmark.value = value;
    announcement.landmark.region = std::move(region);
    announcement.text = "what the simulator shows, never spoken";
    return announcement;
}

Announcement Named(const std::string& name, std::int32_t displaySec) {
    return Line(PoiKind::NearestOther, 12, 5, name, 1, "", displaySec);
}

// A voice that takes `speaking` of the test's clock for every line it says.
class FakeVoice final : public SpeechService {
  public:
    bool present = true;
    std::chrono::seconds speaking = 3s;
    std::chrono::steady_clock::time_point now{};
    int opens = 0;
    Strings spoken;
    std::vector<Language> missing;  // the languages this machine has no voice of
    std::vector<Language> chosen;

    bool Open() override {
        ++opens;
        return present;
    }
    void Speak(const std::string& text) override {
        spoken.push_back(text);
        now += speaking;
    }
    bool UseLanguage(Language language) override {
        chosen.push_back(language);
        return std::find(missing.begin(), missing.end(), language) == missing.end();
    }
};

class SpeechOutputTest : public ::testing::Test {
  protected:
    FakeVoice voice;
    Strings notes;
    SpeechOutput speech{voice, [this](const std::string& note) { notes.push_back(note); },
                        [this] { return voice.now; }};
};

}  // namespace

TEST(SpokenFormTest, WordsEachKindFromItsFields) {
    struct Case {
        Announcement announcement;
        const char* spoken;
    };
    const Case cases[] = {
        {Line(PoiKind::LargestCity, 9, 37, "Southend-on-Sea", 295310, "England, United Kingdom"),
         "Largest city, 9 o'clock, 37 nautical miles: Southend-on-Sea, England, United Kingdom. "
         "295,310 people."},
        {Line(PoiKind::NearestCity, 12, 1, "Ely", 20256, "England, United Kingdom"),
         "Nearest city, 12 o'clock, 1 nautical mile: Ely, England, United Kingdom. 20,256 people."},
        {Line(PoiKind::HighestMountain, 2, 80, "Mont Blanc", 4808, "France"),
         "Highest mountain, 2 o'clock, 80 nautical miles: Mont Blanc, France. 4,808 metres."},
        {Line(PoiKind::NearestMountain, 11, 0, "Snowdon", 1085, "Wales"),
         "Nearest mountain, 11 o'clock, 0 nautical miles: Snowdon, Wales. 1,085 metres."},
        {Line(PoiKind::GreatestOther, 3, 12, "Heathrow (EGLL)", 3902, "England"),
         "Greatest other, 3 o'clock, 12 nautical miles: Heathrow (EGLL), England. 3,902."},
        {Line(PoiKind::NearestOther, 6, 4, "Dead Sea shore", -430, ""),
         "Nearest other, 6 o'clock, 4 nautical miles: Dead Sea shore. -430."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpokenForm(c.announcement), c.spoken);
    }
}

TEST(SpokenFormTest, GroupsThousandsOfAnySize) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {12345678, "12,345,678"},
        {-2147483648LL, "-2,147,483,648"},
    };
    for (const auto& [value, grouped] : cases) {
        EXPECT_EQ(WithThousandsSeparators(value), grouped);
    }
}

TEST_F(SpeechOutputTest, SpeaksQueuedLinesInOrderInTheirSpokenForm) {
    const Announcement first =
        Line(PoiKind::LargestCity, 9, 37, "Southend-on-Sea", 295310, "England");
    speech.Announce(first);
    speech.Announce(Named("Second", 10));
    speech.SpeakQueued();
    EXPECT_EQ(voice.spoken, (Strings{SpokenForm(first), SpokenForm(Named("Second", 10))}));
    EXPECT_TRUE(notes.empty());
}

TEST_F(SpeechOutputTest, DropsALineWhoseDisplayTimeEndedBeforeTheVoiceWasFree) {
    struct Case {
        const char* name;
        std::chrono::seconds speaking;
        std::int32_t secondShownFor;
        bool secondSpoken;
    };
    const Case cases[] = {
        {"voice free in time", 4s, 5, true},
        {"voice free exactly as the line ends", 5s, 5, true},
        {"voice free a second late", 6s, 5, false},
        // A line kept until the next one is late only once a newer line waits behind it.
        {"kept until replaced, nothing behind", 600s, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        voice.spoken.clear();
        voice.speaking = c.speaking;
        speech.Announce(Named("First", 10));
        speech.Announce(Named("Second", c.secondShownFor));
        speech.SpeakQueued();
        EXPECT_EQ(voice.spoken.size(), c.secondSpoken ? 2u : 1u);
    }
}

TEST_F(SpeechOutputTest, ALineKeptUntilReplacedGivesWayToTheNextWaitingLine) {
    speech.Announce(Named("First", 10));
    speech.Announce(Named("Replaced", 0));
    speech.Announce(Named("Newest", 0));
    speech.SpeakQueued();
    EXPECT_EQ(voice.spoken,
              (Strings{SpokenForm(Named("First", 10)), SpokenForm(Named("Newest", 0))}));
}

TEST_F(SpeechOutputTest, AMissingVoiceIsReportedOnceAndTheLinesAreLetGo) {
    voice.present = false;
    for (int i = 0; i < 3; ++i) {
        speech.Announce(Named("Line", 10));
        speech.SpeakQueued();
    }
    EXPECT_TRUE(voice.spoken.empty());
    EXPECT_EQ(voice.opens, 1);
    EXPECT_EQ(notes, Strings{"Speech unavailable"});
}

TEST_F(SpeechOutputTest, EachLineIsSpokenByAVoiceOfItsLanguageAndAMissingOneIsToldOnce) {
    voice.missing = {Language::Dutch};
    const Language languages[] = {Language::German, Language::German,  Language::Dutch,
                                  Language::Dutch,  Language::English, Language::Dutch};
    Strings expected;
    for (const Language language : languages) {
        Announcement line = Named("Line", 10);
        line.wording.language = language;
        expected.push_back(SpokenForm(line));
        speech.Announce(line);
        speech.SpeakQueued();
    }
    EXPECT_EQ(voice.spoken, expected);
    // The voice is chosen when the language changes; English lines before any other keep the
    // voice the user configured.
    EXPECT_EQ(voice.chosen, (std::vector<Language>{Language::German, Language::Dutch,
                                                   Language::English, Language::Dutch}));
    EXPECT_EQ(notes, Strings{"No voice for Nederlands: the default voice reads the lines"});
}

TEST_F(SpeechOutputTest, TheVoiceIsOpenedOnlyWhenALineIsToBeSpoken) {
    speech.SpeakQueued();
    EXPECT_EQ(voice.opens, 0);
    speech.Announce(Named("Line", 10));
    speech.SpeakQueued();
    EXPECT_EQ(voice.opens, 1);
}

// Counts what it says; the test reads the count from its own thread.
class CountingVoice final : public SpeechService {
  public:
    std::atomic<int> spoken{0};
    bool Open() override { return true; }
    void Speak(const std::string&) override { ++spoken; }
};

TEST(SpeechOutputThreadTest, SpeaksOnItsOwnThread) {
    CountingVoice voice;
    SpeechOutput speech(voice, {}, [] { return std::chrono::steady_clock::time_point{}; });
    speech.Start();
    speech.Announce(Named("One", 10));
    speech.Announce(Named("Two", 10));
    EXPECT_TRUE(Eventually([&] { return voice.spoken == 2; }));
}

}  // namespace lumeridan
