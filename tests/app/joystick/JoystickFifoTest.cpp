// The Linux joystick devices, played by FIFOs of js_event records in a folder of the test's own.
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/joystick/JoystickAsk.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {
namespace {

using namespace std::chrono_literals;

// A js device as a FIFO: the test writes the records the driver would.
class FakeJoystick {
  public:
    FakeJoystick(const TempDirectory& folder, const std::string& name)
        : path_((folder.Path() / name).string()) {
        Plug();
    }
    ~FakeJoystick() { Unplug(); }

    // The device appears; returns once the watcher has opened it.
    void Plug() {
        ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
        // Opening a FIFO to write fails until a reader has it open.
        ASSERT_TRUE(Eventually([this] {
            writer_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return writer_ >= 0;
        }));
    }
    // The device vanishes, whatever it held down.
    void Unplug() {
        if (writer_ >= 0) {
            close(writer_);
            writer_ = -1;
            unlink(path_.c_str());
        }
    }

    void Send(std::uint8_t type, std::uint8_t number, std::int16_t value) {
        const js_event event{time_++, value, type, number};
        ASSERT_EQ(write(writer_, &event, sizeof(event)), static_cast<ssize_t>(sizeof(event)));
    }
    void Press(std::uint8_t number) { Send(JS_EVENT_BUTTON, number, 1); }
    void Release(std::uint8_t number) { Send(JS_EVENT_BUTTON, number, 0); }
    // Let go and pressed again.
    void PressAgain(std::uint8_t number) {
        Release(number);
        Press(number);
    }
    // The states the driver tells first when a device is opened.
    void StartsWith(std::uint8_t number, bool down) {
        Send(JS_EVENT_BUTTON | JS_EVENT_INIT, number, down ? 1 : 0);
        Send(JS_EVENT_AXIS | JS_EVENT_INIT, 0, 0);
    }
    // The bytes written that the watcher has not read yet.
    int Unread() const {
        int count = 0;
        return ioctl(writer_, FIONREAD, &count) == 0 ? count : -1;
    }
    // A record in two writes, as a reader may find it.
    void PressInHalves(std::uint8_t number) {
        const js_event event{time_++, 1, JS_EVENT_BUTTON, number};
        const auto* bytes = reinterpret_cast<const char*>(&event);
        ASSERT_EQ(write(writer_, bytes, 3), 3);
        std::this_thread::sleep_for(5ms);
        ASSERT_EQ(write(writer_, bytes + 3, sizeof(event) - 3),
                  static_cast<ssize_t>(sizeof(event) - 3));
    }

  private:
    std::string path_;
    int writer_ = -1;
    std::uint32_t time_ = 1000;
};

// The button a device uses to show the test when all it sent before has been read.
constexpr std::uint8_t kMarker = 30;

class JoystickFifoTest : public ::testing::Test {
  protected:
    JoystickScan Folder() {
        JoystickScan scan;
        scan.directory = folder_.Path();
        scan.rescanEvery = 10ms;
        return scan;
    }

    // Everything device sent so far has been read and told: once the FIFO is empty, learning its
    // marker button proves it, as the records of one device are told in order. A press read just
    // before learning began is learned in the marker's place, so the marker is pressed again
    // then. The choice is put back after.
    void Settle(FakeJoystick& device, const std::string& name) {
        ASSERT_TRUE(Eventually([&device] { return device.Unread() == 0; }));
        const std::optional<AskButton> chosen = ask_.Chosen();
        const AskButton marker{name, kMarker};
        for (int tries = 0; tries < 3 && Learned() != marker; ++tries) {
            ForgetLearned();
            if (!ask_.Learning()) {
                ask_.ToggleLearning();
            }
            device.Press(kMarker);
            device.Release(kMarker);
            EXPECT_TRUE(Eventually([this] { return Learned().has_value(); }));
        }
        EXPECT_EQ(Learned(), marker);
        ask_.Choose(chosen);
        ForgetLearned();
    }
    void ForgetLearned() {
        const std::lock_guard lock(mutex_);
        learned_.reset();
    }
    // The asks once everything device sent has been told.
    int SettledAsks(FakeJoystick& device, const std::string& name) {
        Settle(device, name);
        return asks_;
    }
    std::optional<AskButton> Learned() {
        const std::lock_guard lock(mutex_);
        return learned_;
    }
    bool AsksReach(int count) {
        return Eventually([&] { return asks_ >= count; }) && asks_ == count;
    }

    TempDirectory folder_;
    std::atomic<int> asks_{0};
    std::mutex mutex_;
    std::optional<AskButton> learned_;
    JoystickAsk ask_{[this] { ++asks_; },
                     [this](const AskButton& button) {
                         const std::lock_guard lock(mutex_);
                         learned_ = button;
                     },
                     Folder()};
};

TEST_F(JoystickFifoTest, PressesAskOnceEachAcrossHoldsAndReplugging) {
    ask_.Choose(AskButton{"js0", 3});
    FakeJoystick stick(folder_, "js0");
    // Held when the device is found, and still held: no press yet.
    stick.StartsWith(3, true);
    stick.StartsWith(4, false);
    stick.Press(3);
    EXPECT_EQ(SettledAsks(stick, "js0"), 0);

    stick.Release(3);
    stick.PressInHalves(3);
    EXPECT_TRUE(AsksReach(1));

    // Held: the driver tells it again, and the stick moves meanwhile.
    stick.Press(3);
    stick.Send(JS_EVENT_AXIS, 1, 12000);
    stick.Release(4);
    EXPECT_EQ(SettledAsks(stick, "js0"), 1);
    stick.PressAgain(3);
    EXPECT_TRUE(AsksReach(2));

    // Unplugged with the button down, and plugged in again while it still is.
    stick.Unplug();
    stick.Plug();
    stick.StartsWith(3, true);
    EXPECT_EQ(SettledAsks(stick, "js0"), 2);
    stick.PressAgain(3);
    EXPECT_TRUE(AsksReach(3));
}

TEST_F(JoystickFifoTest, OnlyTheChosenDeviceAsksAndAnyCanBeLearned) {
    FakeJoystick throttle(folder_, "js0");
    ask_.Choose(AskButton{"js1", 0});
    // Plugged in after the watch began: found by the next scan.
    FakeJoystick yoke(folder_, "js1");
    for (FakeJoystick* device : {&throttle, &yoke}) {
        device->StartsWith(0, false);
    }
    throttle.Press(0);
    EXPECT_EQ(SettledAsks(throttle, "js0"), 0);
    yoke.Press(0);
    EXPECT_TRUE(AsksReach(1));

    ask_.ToggleLearning();
    EXPECT_EQ(ask_.Label(), "Press a button...");
    throttle.Press(2);
    EXPECT_TRUE(Eventually([this] { return Learned() == AskButton{"js0", 2}; }));
    EXPECT_EQ(ask_.Label(), "js0 button 3");
    EXPECT_EQ(asks_, 1);
    throttle.PressAgain(2);
    EXPECT_TRUE(AsksReach(2));
}

TEST_F(JoystickFifoTest, FilesOtherThanJsDevicesAreLeftAlone) {
    // A FIFO of another name would never be written: opening it to write would wait for ever
    // if the watcher took it for a device, so its reader must never come.
    ASSERT_EQ(mkfifo((folder_.Path() / "event0").c_str(), 0600), 0);
    FakeJoystick stick(folder_, "js0");
    Settle(stick, "js0");
    EXPECT_LT(open((folder_.Path() / "event0").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC), 0);
}

// A stop reaches the watch whether it waits on devices or on the next scan: with scans an hour
// apart, ending it must not wait for one.
TEST(JoystickStopTest, StopEndsTheWaitAtOnce) {
    for (const bool withDevice : {false, true}) {
        TempDirectory folder;
        JoystickScan scan;
        scan.directory = folder.Path();
        scan.rescanEvery = 1h;
        if (withDevice) {
            ASSERT_EQ(mkfifo((folder.Path() / "js0").c_str(), 0600), 0);
        }
        auto ended = std::async(std::launch::async, [&scan] {
            JoystickAsk ask([] {}, [](const AskButton&) {}, scan);
            std::this_thread::sleep_for(20ms);  // into the wait
        });
        EXPECT_EQ(ended.wait_for(10s), std::future_status::ready) << withDevice;
    }
}

}  // namespace
}  // namespace lumeridan
