#include "protocol/fsuipc/ModuleServer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "links/fsuipc/LocalChannel_posix.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

ModuleServer::Outcome Answer(std::uint8_t*, std::size_t) {
    return {};
}

// A module's endpoint directory and the path of the class served in it.
struct ModuleServerTest : testing::Test {
    TempDirectory temp;
    const std::string directory = (temp.Path() / "endpoints").string();
    const std::string path = posix_channel::EndpointPath(directory, "UIPCMAIN");

    void SetUp() override { ASSERT_TRUE(posix_channel::PreparePrivateDirectory(directory)); }

    std::string Listen(ModuleServer& server) {
        std::string error;
        return server.Listen(error) ? "" : error;
    }
    bool IsSocket() const { return std::filesystem::is_socket(path); }
    // A socket left at the path by a module that ended without removing it.
    void LeaveStaleSocket() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
};

TEST_F(ModuleServerTest, APlainFileAtThePathIsRefusedAndKept) {
    std::ofstream(path) << "not mine";
    ModuleServer server(directory, "UIPCMAIN", Answer);
    EXPECT_NE(Listen(server).find("is taken by something that is not a socket"), std::string::npos);
    server.Close();
    std::ifstream kept(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not mine");
}

TEST_F(ModuleServerTest, AStaleSocketIsReplacedAndTheNewOneRemovedOnClose) {
    LeaveStaleSocket();
    ModuleServer server(directory, "UIPCMAIN", Answer);
    EXPECT_EQ(Listen(server), "");
    EXPECT_TRUE(IsSocket());
    server.Close();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ModuleServerTest, ASecondServerIsRefusedAndLeavesTheFirstOnesSocket) {
    ModuleServer first(directory, "UIPCMAIN", Answer);
    ASSERT_EQ(Listen(first), "");
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    {
        ModuleServer second(directory, "UIPCMAIN", Answer);
        EXPECT_EQ(Listen(second), "another module already listens at " + path);
    }
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    first.Close();
    ModuleServer third(directory, "UIPCMAIN", Answer);
    EXPECT_EQ(Listen(third), "") << "the lock goes with the first server";
}

TEST_F(ModuleServerTest, CloseLeavesASocketThatTookThePlaceOfItsOwn) {
    ModuleServer server(directory, "UIPCMAIN", Answer);
    ASSERT_EQ(Listen(server), "");
    ASSERT_EQ(unlink(path.c_str()), 0);
    LeaveStaleSocket();
    server.Close();
    EXPECT_TRUE(IsSocket());
}

}  // namespace

}  // namespace lumeridan
