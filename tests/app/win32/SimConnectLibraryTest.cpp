// The SimConnect link through the run-time loader, against the SimConnect.dll stand-in that lies
// beside this test program or is installed as a side-by-side assembly. A loaded library stays
// loaded for the life of the process, so each test needs a process of its own, as ctest gives it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/platform/win32/WideText.h"
#include "app/resources/ResourceIds.h"
#include "app/win32/SimConnectAssembly.h"
#include "links/common/LinkEnvironment.h"
#include "links/common/LinkWorker.h"
#include "links/simconnect/SimConnectLibrary_win32.h"
#include "links/simconnect/SimConnectLink.h"
#include "tests/app/win32/TestAssemblyIds.h"
#include "tests/links/common/TestRun.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan::win32 {

using namespace std::chrono_literals;

namespace {

using ConfigureFunction = void(WINAPI*)(const double* samples, DWORD sampleCount, DWORD refusals);
using CallRecordFunction = DWORD(WINAPI*)(char* buffer, DWORD capacity);
using PressIdentFunction = void(WINAPI*)();

template <typename Function>
Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The stand-in's own controls, reached through the same loaded module the loader uses.
class StandInControls {
  public:
    StandInControls() : module_(LoadLibraryW(L"SimConnect.dll")) {}
    ~StandInControls() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    bool Loaded() const { return module_ != nullptr; }

    void Configure(const std::vector<double>& samples, DWORD refusals) const {
        Export<ConfigureFunction>(module_, "StandIn_Configure")(
            samples.data(), static_cast<DWORD>(samples.size() / 4), refusals);
    }

    void PressIdent() const { Export<PressIdentFunction>(module_, "StandIn_PressIdent")(); }

    std::vector<std::string> Calls() const {
        const auto record = Export<CallRecordFunction>(module_, "StandIn_CallRecord");
        std::string text(record(nullptr, 0) + 1, '\0');
        record(text.data(), static_cast<DWORD>(text.size()));
        std::vector<std::string> lines;
        std::istringstream stream(text.c_str());
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }

  private:
    HMODULE module_;
};

// A worker over the loaded library, whose core makes the same line of every sample it keeps.
struct LibraryRun {
    LibraryRun(std::string text, std::int32_t displaySec) {
        line.text = std::move(text);
        line.displaySec = displaySec;
    }
    void Run() {
        SimConnectLink link(library, environment);
        RunLinkWorker(link, environment);
    }

    Announcement line;
    LinkFlags flags;
    StatusChannel status;
    StatusEvents events{status};
    std::stop_source stop;
    RecordingSleeper sleeper;
    SimConnectLibrary library;
    std::vector<FlightSample> samples;
    LinkEnvironment environment{stop.get_token(), flags, sleeper, events,
                                [this](const FlightSample& sample) -> std::optional<Announcement> {
                                    samples.push_back(sample);
                                    return line;
                                }};
};

std::vector<std::string> CallsNamed(const std::vector<std::string>& calls, const char* name) {
    std::vector<std::string> named;
    for (const std::string& call : calls) {
        if (call.rfind(name, 0) == 0) {
            named.push_back(call);
        }
    }
    return named;
}

TEST(SimConnectLibraryTest, TheLinkRunsThroughTheLoadedLibraryFromConnectionToQuitNotice) {
    StandInControls standIn;
    ASSERT_TRUE(standIn.Loaded());
    standIn.Configure({47.5, 8.25, 4000.0, 90.0, 47.75, 8.5, 4500.0, 95.0}, 2);

    LibraryRun run("Highest Mountain", 36000);
    // The announcement timer, as seen by the worker: a tick during every loop pause.
    run.sleeper.SetHook([&run](std::chrono::milliseconds pause) {
        if (pause == 100ms) {
            run.flags.tickPending = true;
        }
    });
    // The quit notice makes the worker wait for the simulator again; the test ends it there.
    run.status.SetNotifier([&run](const LinkStatus& notice) {
        if (notice.state == LinkState::Lost) {
            run.stop.request_stop();
        }
    });

    run.Run();
    const std::vector<FlightSample>& samples = run.samples;
    const StatusChannel& status = run.status;

    ASSERT_EQ(samples.size(), 2u);
    EXPECT_DOUBLE_EQ(samples[0].latitude, 47.5);
    EXPECT_DOUBLE_EQ(samples[1].trueHeading, 95.0);
    EXPECT_EQ(status.Text(), "Lost connection with FSX!");

    const std::vector<std::string> calls = standIn.Calls();
    const std::vector<std::string> opens = CallsNamed(calls, "Open");
    ASSERT_EQ(opens.size(), 3u);  // two refusals, then the connection
    EXPECT_EQ(opens[2].rfind("Open Lumeridan1 ", 0), 0u) << opens[2];
    const std::vector<std::string> definitions = CallsNamed(calls, "AddToDataDefinition");
    ASSERT_EQ(definitions.size(), 4u);
    EXPECT_NE(definitions[0].find(" 1 PLANE LATITUDE|Degrees 4 0 FFFFFFFF"), std::string::npos)
        << definitions[0];
    EXPECT_NE(definitions[3].find(" 1 PLANE HEADING DEGREES TRUE|Degrees 4 0 FFFFFFFF"),
              std::string::npos)
        << definitions[3];
    const std::vector<std::string> requests = CallsNamed(calls, "RequestDataOnSimObject");
    // Two samples, and the request the quit notice answered.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[0].find(" 0 1 0 1 0 0 0 0"), std::string::npos) << requests[0];
    const std::vector<std::string> texts = CallsNamed(calls, "Text");
    ASSERT_EQ(texts.size(), 2u);
    // The seconds reach the library as they are: no 16-bit field lies between.
    EXPECT_NE(texts[0].find(" 101 36000 2 17 Highest Mountain"), std::string::npos) << texts[0];
    EXPECT_EQ(calls.back().rfind("Close ", 0), 0u) << calls.back();
}

// No tick comes: IDENT pressed in the cockpit (in pause 3) brings one sample and its line, through
// the button's own definition and request.
TEST(SimConnectLibraryTest, APressOfTheIdentButtonBringsOneLine) {
    StandInControls standIn;
    ASSERT_TRUE(standIn.Loaded());
    standIn.Configure({47.5, 8.25, 4000.0, 90.0, 47.75, 8.5, 4500.0, 95.0}, 0);

    LibraryRun run("Nearest City", 10);
    run.flags.askWithIdent = true;
    run.sleeper.SetHook([&](std::chrono::milliseconds) {
        if (run.sleeper.Pauses().size() == 3) {
            standIn.PressIdent();
        }
        if (run.sleeper.Pauses().size() == 8) {
            run.stop.request_stop();
        }
    });

    run.Run();

    ASSERT_EQ(run.samples.size(), 1u);
    EXPECT_DOUBLE_EQ(run.samples[0].latitude, 47.5);
    const std::vector<std::string> calls = standIn.Calls();
    const std::vector<std::string> definitions = CallsNamed(calls, "AddToDataDefinition");
    ASSERT_EQ(definitions.size(), 5u);
    EXPECT_NE(definitions[4].find(" 3 TRANSPONDER IDENT:1|Bool 1 0 FFFFFFFF"), std::string::npos)
        << definitions[4];
    const std::vector<std::string> requests = CallsNamed(calls, "RequestDataOnSimObject");
    ASSERT_GT(requests.size(), 1u);
    EXPECT_NE(requests[0].find(" 1 3 0 1 0 0 0 0"), std::string::npos) << requests[0];
    EXPECT_EQ(CallsNamed(calls, "Text").size(), 1u);
}

// The line and its seconds as the library takes them: printed white text with the link's event,
// the size counting the terminating zero, the seconds unchanged; nothing once the connection is
// closed.
TEST(SimConnectLibraryTest, EachLineReachesTheLibraryAsPrintedTextWithItsSize) {
    StandInControls standIn;
    ASSERT_TRUE(standIn.Loaded());
    standIn.Configure({}, 0);
    struct Case {
        std::string text;
        float seconds;
        std::string expected;
    };
    const Case cases[] = {
        {"ten seconds", 10.0f, " 101 10 2 12 ten seconds"},
        {"no time", 0.0f, " 101 0 2 8 no time"},
        {"largest the dialog accepts", 36000.0f, " 101 36000 2 27 largest the dialog accepts"},
        {"beyond sixteen bits", 65546.0f, " 101 65546 2 20 beyond sixteen bits"},
        {std::string(124, 'x'), 10.0f, " 101 10 2 125 " + std::string(124, 'x')},
        {"", 10.0f, " 101 10 2 1 "},
    };
    SimConnectLibrary library;
    ASSERT_TRUE(library.Open("Lumeridan1"));
    for (const Case& c : cases) {
        EXPECT_TRUE(library.ShowText(c.text, c.seconds));
    }
    library.Close();
    EXPECT_FALSE(library.ShowText("after the close", 10.0f));

    const std::vector<std::string> texts = CallsNamed(standIn.Calls(), "Text");
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_TRUE(texts[i].ends_with(cases[i].expected)) << texts[i];
    }
}

// The stand-in installed in this Wine prefix as a side-by-side assembly of the test identity
// (as the simulators install theirs): a manifest in winsxs\manifests and the library in a folder
// of the same name.
std::wstring InstallStandInAssembly() {
    const std::wstring folder =
        L"amd64_lumeridan.test.simconnect_0123456789abcdef_1.0.1.0_none_5eed1e55";
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring store = std::wstring(windows) + L"\\winsxs\\";
    CreateDirectoryW(store.c_str(), nullptr);
    CreateDirectoryW((store + L"manifests").c_str(), nullptr);
    CreateDirectoryW((store + folder).c_str(), nullptr);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring besideProgram(program);
    besideProgram.resize(besideProgram.rfind(L'\\') + 1);
    CopyFileW((besideProgram + L"SimConnect.dll").c_str(),
              (store + folder + L"\\SimConnect.dll").c_str(), FALSE);
    const char manifest[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
        "  <assemblyIdentity type=\"win32\" name=\"Lumeridan.Test.SimConnect\" "
        "version=\"1.0.1.0\"\r\n"
        "                    processorArchitecture=\"amd64\" "
        "publicKeyToken=\"0123456789abcdef\"/>\r\n"
        "  <file name=\"SimConnect.dll\"/>\r\n"
        "</assembly>\r\n";
    const HANDLE file =
        CreateFileW((store + L"manifests\\" + folder + L".manifest").c_str(), GENERIC_WRITE, 0,
                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, manifest, sizeof(manifest) - 1, &written, nullptr);
    CloseHandle(file);
    return store + folder;
}

std::wstring LoadedSimConnectPath() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(GetModuleHandleW(L"SimConnect.dll"), path, MAX_PATH);
    return path;
}

// What opening the library inside an assembly's activation context gave, and where it was
// loaded from.
struct ActivatedOpen {
    bool connected = false;
    std::wstring loadedFrom;
};

ActivatedOpen OpenInside(const SimConnectAssembly& assembly, SimConnectLibrary& library) {
    ActivatedOpen opened;
    assembly.RunActivated([&] {
        opened.connected = library.Open("Lumeridan1");
        opened.loadedFrom = LoadedSimConnectPath();
    });
    return opened;
}

TEST(SimConnectAssemblyTest, TheNewestInstalledVersionIsLoadedThroughItsOwnContext) {
    const std::wstring installed = InstallStandInAssembly();
    // Newest first: 1.0.2.0 is not installed, 1.0.1.0 is.
    const SimConnectAssembly assembly(GetModuleHandleW(nullptr),
                                      {IDR_TEST_SIMCONNECT_NEWER, IDR_TEST_SIMCONNECT_INSTALLED});
    EXPECT_EQ(assembly.InstalledManifest(), IDR_TEST_SIMCONNECT_INSTALLED);
    SimConnectLibrary library;
    const ActivatedOpen opened = OpenInside(assembly, library);

    EXPECT_TRUE(opened.connected);
    EXPECT_EQ(library.OpenProblem(), "");
    // Compared without regard to case: Wine may spell the store's folder as it likes.
    EXPECT_EQ(CompareStringOrdinal(opened.loadedFrom.c_str(), -1,
                                   (installed + L"\\SimConnect.dll").c_str(), -1, TRUE),
              CSTR_EQUAL)
        << NarrowToUtf8(opened.loadedFrom);
}

TEST(SimConnectAssemblyTest, WithoutAnInstalledVersionTheProgramsFolderIsSearched) {
    const SimConnectAssembly assembly(GetModuleHandleW(nullptr), {IDR_TEST_SIMCONNECT_NEWER});
    EXPECT_EQ(assembly.InstalledManifest(), std::nullopt);
    SimConnectLibrary library;
    const ActivatedOpen opened = OpenInside(assembly, library);

    EXPECT_TRUE(opened.connected);
    EXPECT_EQ(opened.loadedFrom.find(L"\\winsxs\\"), std::wstring::npos)
        << NarrowToUtf8(opened.loadedFrom);
}

// The 32-bit program's manifests, as generated for its resources: the simulators' assembly,
// newest version first in the order the program tries them.
TEST(SimConnectAssemblyTest, The32BitManifestsNameTheSimulatorsAssembly) {
    const char* versions[] = {"10.0.61259.0", "10.0.61242.0", "10.0.60905.0"};
    for (const char* version : versions) {
        SCOPED_TRACE(version);
        std::ifstream file(std::string(LUMERIDAN_GENERATED_DIR) + "/SimConnect-" + version +
                           ".manifest");
        ASSERT_TRUE(file.is_open());
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("name=\"Microsoft.FlightSimulator.SimConnect \""), std::string::npos);
        EXPECT_NE(text.find("type=\"win32\""), std::string::npos);
        EXPECT_NE(text.find("processorArchitecture=\"x86\""), std::string::npos);
        EXPECT_NE(text.find("publicKeyToken=\"67c7c14424d61b5b\""), std::string::npos);
        EXPECT_NE(text.find(std::string("version=\"") + version + "\""), std::string::npos);
    }
    EXPECT_EQ(SimConnectManifests(),
              (std::vector<WORD>{IDR_SIMCONNECT_MANIFEST_61259, IDR_SIMCONNECT_MANIFEST_61242,
                                 IDR_SIMCONNECT_MANIFEST_60905}));
}

}  // namespace

}  // namespace lumeridan::win32
