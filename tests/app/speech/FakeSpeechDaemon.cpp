#include "tests/app/speech/FakeSpeechDaemon.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace lumeridan {

FakeDaemon::FakeDaemon(Manner manner) : manner_(manner) {
    const std::string path = (directory_.Path() / "speechd.sock").string();
    address_ = "unix_socket:" + path;
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(listen(listener_, 4), 0);
    setenv("SPEECHD_ADDRESS", address_.c_str(), 1);
    server_ = std::thread([this] { Serve(); });
}

FakeDaemon::~FakeDaemon() {
    shutdown(listener_, SHUT_RDWR);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int connection : connections_) {
            shutdown(connection, SHUT_RD);
        }
    }
    server_.join();
    close(listener_);
    unsetenv("SPEECHD_ADDRESS");
}

void FakeDaemon::Serve() {
    std::vector<std::thread> readers;
    while (true) {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            break;
        }
        std::lock_guard lock(mutex_);
        connections_.push_back(connection);
        if (stopping_) {
            shutdown(connection, SHUT_RD);
        }
        readers.emplace_back([this, connection] { Answer(connection); });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
}

void FakeDaemon::Answer(int connection) {
    std::string received;
    bool text = false;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(connection, buffer, sizeof(buffer))) > 0) {
        received.append(buffer, static_cast<std::size_t>(got));
        std::size_t end = 0;
        while ((end = received.find("\r\n")) != std::string::npos) {
            const std::string line = received.substr(0, end);
            received.erase(0, end + 2);
            if (manner_ == Manner::Silent) {
                continue;
            }
            std::string reply = "200 OK\r\n";
            if (text && line == ".") {
                text = false;
                spoken_ = true;
                reply = "225-1\r\n225 OK MESSAGE QUEUED\r\n";
            } else if (text) {
                continue;
            } else if (line == "speak" || line == "SPEAK") {
                text = true;
                reply = "230 OK RECEIVING DATA\r\n";
            }
            EXPECT_EQ(write(connection, reply.data(), reply.size()),
                      static_cast<ssize_t>(reply.size()));
        }
    }
}

}  // namespace lumeridan
