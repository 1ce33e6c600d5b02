#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "links/common/StatusChannel.h"

TEST(StatusChannel, StartsEmptyAndCarriesEachTextWithItsNotification) {
    StatusChannel channel;
    EXPECT_EQ(channel.Text(), "");
    std::vector<std::string> notified;
    channel.SetNotifier([&](const std::string& text) {
        notified.push_back(text);
        EXPECT_EQ(channel.Text(), text);  // reading back inside the notification must not block
    });
    channel.Publish("Waiting for connection with FS...");
    channel.Publish("Connected with FS!");
    EXPECT_EQ(notified, (std::vector<std::string>{"Waiting for connection with FS...",
                                                  "Connected with FS!"}));
    EXPECT_EQ(channel.Text(), "Connected with FS!");
}

TEST(StatusChannel, WriterAndReaderOnTwoThreadsNeverSeeATornText) {
    StatusChannel channel;
    const std::string a(200, 'a');
    const std::string b(300, 'b');
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            channel.Publish(i % 2 ? a : b);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const std::string text = channel.Text();
        EXPECT_TRUE(text.empty() || text == a || text == b);
    }
    writer.join();
}
