// Faults of the simulator side, end to end through the dialog: a module that stops answering, is
// killed, answers nonsense or goes away and comes back; a simulator that sends garbage, quits or
// vanishes. Whatever happens, nothing crashes or hangs, the status line does not claim a link
// that is gone, and the link finds its simulator again by itself once it is back.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "links/simconnect/SimConnectRecord.h"
#include "tests/reliability/DialogRig.h"
#include "tests/support/ChildProcess.h"

namespace lumeridan {

namespace {

const FlightSample kCruise{45.0, 7.0, 20000.0, 0.0};

class LinkFault : public testing::Test {
  protected:
    DialogRig rig{StillTrack(kCruise, 5000)};

    void SetUp() override {
        rig.WriteDataFile("Lumeridan_Cities.csv", LandmarkLines("city", 5, 45.0, 7.0));
        rig.WriteDataFile("Lumeridan_Mountains.csv", LandmarkLines("peak", 5, 45.0, 7.0));
        rig.WriteDataFile("Lumeridan_Others.csv", LandmarkLines("other", 5, 45.0, 7.0));
    }

    void ConnectFsuipc() {
        rig.ChooseFsuipc();
        ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsConnected)) << rig.StatusLine();
        ASSERT_TRUE(rig.TickForSample());
    }
    void ConnectSimConnect() {
        rig.ChooseSimConnect();
        ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsxConnected)) << rig.StatusLine();
        ASSERT_TRUE(rig.TickForSample());
    }
    // Fires the timer and waits until the worker has dealt with the tick, however it went.
    bool TickServed() {
        rig.FireTimer();
        return rig.PumpUntil([&] { return !rig.flags.tickPending; });
    }
    void ExpectEveryLineFits() {
        for (const ShownText& shown : rig.ShownTexts()) {
            EXPECT_LE(shown.text.size(), 124u) << shown.text;
        }
    }
};

struct ModuleFault {
    const char* name;
    ModuleMode mode;
    bool killed;  // the module is killed while it holds the exchange
    bool lost;    // the link must then say it is lost
};

const ModuleFault kModuleFaults[] = {
    {"killed_mid_exchange", ModuleMode::Silent, true, true},
    {"answers_zero", ModuleMode::BadAnswer, false, true},
    {"answers_garbage", ModuleMode::Garbage, false, false},
    {"rewrites_record_headers", ModuleMode::RewriteHeaders, false, false},
    {"simulator_quits", ModuleMode::Vanish, false, true},
};

class FsuipcModuleFault : public LinkFault, public testing::WithParamInterface<ModuleFault> {};

}  // namespace

TEST_P(FsuipcModuleFault, TheStatusStaysTrueAndTheLinkComesBackByItself) {
    const ModuleFault& fault = GetParam();
    ASSERT_TRUE(rig.module.Start());
    ConnectFsuipc();
    rig.module.SetMode(fault.mode);
    const std::size_t published = rig.PublishedCount();
    // Ticks until the module has the message, as a timer would: a single tick may fall to a
    // worker still finishing the exchange before.
    const std::size_t received = rig.module.Received();
    ASSERT_TRUE(rig.TickUntil([&] { return rig.module.Received() > received; }));
    if (fault.killed) {
        rig.module.Stop();
    }
    if (fault.lost) {
        // Said even when the module, still there, is found again at once. The faulty exchange
        // may have been a line's; the next tick's read finds the loss.
        EXPECT_TRUE(rig.TickUntil([&] {
            return rig.PublishedSince(published, DialogRig::kFsLost);
        })) << rig.StatusLine();
    } else {
        for (int tick = 0; tick < 3; ++tick) {
            ASSERT_TRUE(TickServed());
        }
        EXPECT_EQ(rig.StatusLine(), DialogRig::kFsConnected);
    }

    // The module restarts: a lost link finds it without "&Set!", a link that kept it goes on.
    rig.module.Stop();
    rig.module.SetMode(ModuleMode::Normal);
    ASSERT_TRUE(rig.module.Start());
    EXPECT_TRUE(rig.TickForSample());
    EXPECT_EQ(rig.StatusLine(), DialogRig::kFsConnected);
    // "&Set!" still hands over to a fresh worker that connects.
    ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsConnected)) << rig.StatusLine();
    EXPECT_TRUE(rig.TickForSample());
}

INSTANTIATE_TEST_SUITE_P(Faults, FsuipcModuleFault, testing::ValuesIn(kModuleFaults),
                         [](const testing::TestParamInfo<ModuleFault>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LinkFault, AModuleProcessKilledDuringAPollIsLostUntilAModuleReturns) {
    // The stand-in program answers the handshake, then holds every later message.
    ChildProcess module({LUMERIDAN_FSUIPC_STANDIN, "--misbehave", "no-answer", "--after", "1"}, {},
                        rig.temp.Path(), "module");
    ASSERT_TRUE(module.Started());
    rig.ChooseFsuipc();
    rig.PressSet();
    const bool connected = rig.WaitForStatus(DialogRig::kFsConnected);
    rig.FireTimer();  // the poll's message is held...
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    module.EndWith(SIGKILL);  // ...when the module dies
    ASSERT_TRUE(connected) << rig.StatusLine();
    EXPECT_TRUE(rig.WaitForStatus(DialogRig::kFsLost)) << rig.StatusLine();

    ASSERT_TRUE(rig.module.Start());
    EXPECT_TRUE(rig.WaitForStatus(DialogRig::kFsConnected)) << rig.StatusLine();
    EXPECT_TRUE(rig.TickForSample());
}

TEST_F(LinkFault, ANeverAnsweringModuleIsLeftBySetWithoutWaitingForTheExchange) {
    ASSERT_TRUE(rig.module.Start());
    ConnectFsuipc();
    rig.module.SetMode(ModuleMode::Silent);
    // Ticks again until the module holds a message, as a timer would: one tick alone may be
    // taken by a worker still finishing the exchange before, on a loaded machine.
    const std::size_t received = rig.module.Received();
    ASSERT_TRUE(rig.TickUntil([&] { return rig.module.Received() > received; }));
    EXPECT_EQ(rig.StatusLine(), DialogRig::kFsConnected);  // an exchange is still under way
    rig.module.SetMode(ModuleMode::Normal);
    ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsConnected)) << rig.StatusLine();
    EXPECT_TRUE(rig.TickForSample());
}

TEST_F(LinkFault, GarbageRecordsOfEveryLengthReachNothingButTheirOwnCheck) {
    ConnectSimConnect();
    std::uint32_t noise = 0x9E3779B9;
    auto next = [&noise] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return noise;
    };
    for (int round = 0; round < 20; ++round) {
        for (std::size_t size = 0; size <= SimConnectRecord::kSampleEnd + 8; ++size) {
            SimConnectRecord::Bytes record(size);
            for (std::byte& byte : record) {
                byte = static_cast<std::byte>(next());
            }
            // Headers that pass the first checks, so the reads behind them run too.
            if (size >= SimConnectRecord::kRequestIdEnd && next() % 2 == 0) {
                const std::uint32_t kind = SimConnectRecord::kObjectData;
                const std::uint32_t request = 0;
                std::memcpy(record.data() + SimConnectRecord::kKindOffset, &kind, sizeof kind);
                std::memcpy(record.data() + SimConnectRecord::kRequestIdOffset, &request,
                            sizeof request);
            } else if (size >= SimConnectRecord::kKindEnd &&
                       std::to_integer<std::uint32_t>(record[SimConnectRecord::kKindOffset]) ==
                           SimConnectRecord::kQuit) {
                record[SimConnectRecord::kKindOffset] = std::byte{0};
            }
            rig.simulator.Inject(std::move(record));
        }
        ASSERT_TRUE(TickServed());
    }
    EXPECT_EQ(rig.StatusLine(), DialogRig::kFsxConnected);
    EXPECT_TRUE(rig.TickForSample());
    ExpectEveryLineFits();
}

// The quit notice, then the simulator back: the same worker says so and connects again.
TEST_F(LinkFault, TheSimulatorQuittingSaysSoAndItsReturnIsFoundByItself) {
    ConnectSimConnect();
    const std::size_t first = rig.PublishedCount();
    rig.simulator.Inject(SimConnectRecord::Make(SimConnectRecord::kQuit));
    // The return can follow so closely that the status line never shows the loss.
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.PublishedSince(first, DialogRig::kFsxLost); }));
    ASSERT_TRUE(rig.WaitForStatus(DialogRig::kFsxConnected));
    EXPECT_TRUE(rig.TickForSample());  // the quit no longer stops the run
}

TEST_F(LinkFault, ASimulatorGoneWithoutNoticeIsNotServedAndSetWaitsForItsReturn) {
    ConnectSimConnect();
    rig.simulator.SetGone(true);
    const std::size_t samples = rig.Samples();
    ASSERT_TRUE(TickServed());
    EXPECT_EQ(rig.Samples(), samples);
    ASSERT_TRUE(rig.PressSetAndWaitFor(DialogRig::kFsxWaiting));
    rig.simulator.SetGone(false);
    ASSERT_TRUE(rig.WaitForStatus(DialogRig::kFsxConnected));
    EXPECT_TRUE(rig.TickForSample());
}

}  // namespace lumeridan
