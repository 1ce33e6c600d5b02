#include "app/joystick/ButtonWatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/joystick/JoystickAsk.h"

namespace lumeridan {
namespace {

// What the pilot does between reports.
enum class Step { Report, Learn, CancelLearning, Forget };

struct Event {
    Step step;
    std::string source;
    std::uint32_t number = 0;
    bool down = false;
    bool initial = false;
};

Event Down(const std::string& source, std::uint32_t number) {
    return {Step::Report, source, number, true, false};
}
Event Up(const std::string& source, std::uint32_t number) {
    return {Step::Report, source, number, false, false};
}
Event DownAtStart(const std::string& source, std::uint32_t number) {
    return {Step::Report, source, number, true, true};
}
Event UpAtStart(const std::string& source, std::uint32_t number) {
    return {Step::Report, source, number, false, true};
}
Event Gone(const std::string& source) {
    return {Step::Forget, source};
}
const Event kLearn{Step::Learn, ""};
const Event kCancel{Step::CancelLearning, ""};

struct Case {
    const char* name;
    std::optional<AskButton> chosen;
    std::vector<Event> events;
    int asks;
    std::optional<AskButton> learned;  // what learning chose, when it did
};

// Two throttles of one name on js0 and js1, a stick on js2.
std::string DeviceOf(const std::string& source) {
    return source == "js2" ? "Stick" : "Throttle";
}

const AskButton kThrottle3{"Throttle", 3};

class ButtonWatcherTable : public ::testing::TestWithParam<Case> {};

TEST_P(ButtonWatcherTable, AsksOnceAPressAndLearnsTheNextOne) {
    const Case& given = GetParam();
    int asks = 0;
    std::optional<AskButton> learned;
    ButtonWatcher watcher([&asks] { ++asks; },
                          [&learned](const AskButton& button) { learned = button; });
    watcher.Choose(given.chosen);
    for (const Event& event : given.events) {
        switch (event.step) {
            case Step::Report:
                watcher.Report({event.source, DeviceOf(event.source), event.number, event.down,
                                event.initial});
                break;
            case Step::Learn:
                watcher.Learn();
                break;
            case Step::CancelLearning:
                watcher.CancelLearning();
                break;
            case Step::Forget:
                watcher.Forget(event.source);
                break;
        }
    }
    EXPECT_EQ(asks, given.asks);
    EXPECT_EQ(learned, given.learned);
    EXPECT_FALSE(watcher.Learning() && learned);
    if (learned) {
        EXPECT_EQ(watcher.Chosen(), learned);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, ButtonWatcherTable,
    ::testing::Values(
        Case{"PressAsks", kThrottle3, {Down("js0", 3)}, 1, {}},
        Case{"HeldAsksOnce", kThrottle3, {Down("js0", 3), Down("js0", 3), Down("js0", 3)}, 1, {}},
        Case{"ReleaseAsksNothing", kThrottle3, {Up("js0", 3)}, 0, {}},
        Case{"PressAgainAsksAgain",
             kThrottle3,
             {Down("js0", 3), Up("js0", 3), Down("js0", 3)},
             2,
             {}},
        Case{"NoneChosenAsksNothing", std::nullopt, {Down("js0", 3)}, 0, {}},
        Case{"AnotherButtonAsksNothing", kThrottle3, {Down("js0", 4)}, 0, {}},
        Case{"AnotherDeviceAsksNothing", kThrottle3, {Down("js2", 3)}, 0, {}},
        // The choice is kept by name: either of two devices that share it asks.
        Case{"EitherOfTwoOfTheName", kThrottle3, {Down("js0", 3), Down("js1", 3)}, 2, {}},
        Case{"DownAtStartAsksNothing", kThrottle3, {DownAtStart("js0", 3)}, 0, {}},
        Case{"DownAtStartHeldAsksNothing",
             kThrottle3,
             {DownAtStart("js0", 3), Down("js0", 3)},
             0,
             {}},
        Case{"DownAtStartThenPressedAsks",
             kThrottle3,
             {DownAtStart("js0", 3), Up("js0", 3), Down("js0", 3)},
             1,
             {}},
        Case{"UpAtStartThenPressedAsks", kThrottle3, {UpAtStart("js0", 3), Down("js0", 3)}, 1, {}},
        // A device unplugged with the button held, and back: pressed anew.
        Case{"GoneWhileHeldThenPressedAsks",
             kThrottle3,
             {Down("js0", 3), Gone("js0"), Down("js0", 3)},
             2,
             {}},
        Case{"GoneWhileHeldBackStillHeldAsksNothingMore",
             kThrottle3,
             {Down("js0", 3), Gone("js0"), DownAtStart("js0", 3)},
             1,
             {}},
        Case{"GoneOtherDeviceKeepsHeld",
             kThrottle3,
             {Down("js0", 3), Gone("js1"), Down("js0", 3)},
             1,
             {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Learning, ButtonWatcherTable,
    ::testing::Values(Case{"NextPressIsLearnedAndAsksNothing",
                           kThrottle3,
                           {kLearn, Down("js2", 7)},
                           0,
                           AskButton{"Stick", 7}},
                      Case{"LearnedButtonAsksFromItsNextPress",
                           std::nullopt,
                           {kLearn, Down("js2", 7), Up("js2", 7), Down("js2", 7)},
                           1,
                           AskButton{"Stick", 7}},
                      Case{"TheChosenButtonLearnsRatherThanAsks",
                           kThrottle3,
                           {kLearn, Down("js0", 3), Up("js0", 3), Down("js0", 3)},
                           1,
                           kThrottle3},
                      Case{"HeldButtonIsNoPress",
                           std::nullopt,
                           {Down("js0", 1), kLearn, Down("js0", 1), Up("js0", 2), Down("js2", 0)},
                           0,
                           AskButton{"Stick", 0}},
                      Case{"StateAtStartIsNoPress",
                           std::nullopt,
                           {kLearn, DownAtStart("js2", 5), Down("js0", 2)},
                           0,
                           AskButton{"Throttle", 2}},
                      Case{"CancelledLearnsNothing",
                           kThrottle3,
                           {kLearn, kCancel, Down("js2", 7), Down("js0", 3)},
                           1,
                           {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ButtonWatcherTest, ChoosingEndsLearning) {
    ButtonWatcher watcher([] {}, [](const AskButton&) {});
    watcher.Learn();
    watcher.Choose(std::nullopt);
    EXPECT_FALSE(watcher.Learning());
}

// The texts both dialogs show, as learning goes.
TEST(JoystickAskTest, LabelAndCaptionFollowLearning) {
    JoystickScan nowhere;
    nowhere.directory = "/nonexistent-joystick-folder";
    nowhere.sleeper = &NoSleeper();
    JoystickAsk ask([] {}, [](const AskButton&) {}, nowhere);
    EXPECT_EQ(ask.Label(), "None");
    EXPECT_EQ(ask.LearnCaption(), "Learn");
    ask.ToggleLearning();
    EXPECT_EQ(ask.Label(), "Press a button...");
    EXPECT_EQ(ask.LearnCaption(), "Cancel");
    ask.ToggleLearning();
    EXPECT_EQ(ask.Label(), "None");
    ask.Choose(AskButton{"Pro Flight Yoke", 0});
    EXPECT_EQ(ask.Label(), "Pro Flight Yoke button 1");
}

struct TextCase {
    const char* text;
    std::optional<AskButton> button;
};

class AskButtonTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(AskButtonTextTable, ReadsOnlyWhatItWrites) {
    const TextCase& given = GetParam();
    EXPECT_EQ(ParseAskButton(given.text), given.button) << given.text;
    if (given.button) {
        EXPECT_EQ(AskButtonText(*given.button), given.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AskButtonTextTable,
    ::testing::Values(
        TextCase{"Throttle button 1", AskButton{"Throttle", 0}},
        TextCase{"js0 button 256", AskButton{"js0", 255}},
        // The name may hold the word: the number follows the last one.
        TextCase{"Big button box button 12", AskButton{"Big button box", 11}},
        TextCase{"Throttle button 0", std::nullopt}, TextCase{"Throttle button 257", std::nullopt},
        TextCase{"Throttle button 03", std::nullopt}, TextCase{"Throttle button +3", std::nullopt},
        TextCase{"Throttle button 3x", std::nullopt},
        TextCase{"Throttle button 99999999999", std::nullopt}, TextCase{" button 3", std::nullopt},
        TextCase{"Thr\nottle button 3", std::nullopt},
        TextCase{"Thr\tottle button 3", std::nullopt}, TextCase{"Throttle", std::nullopt},
        TextCase{"", std::nullopt}));

}  // namespace
}  // namespace lumeridan
