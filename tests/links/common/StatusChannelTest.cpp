#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "links/common/StatusChannel.h"

namespace lumeridan {

TEST(StatusChannel, StartsEmptyAndCarriesEachTextAndStateWithItsNotification) {
    StatusChannel channel;
    EXPECT_EQ(channel.Text(), "");
    channel.Publish(LinkState::Problem, "before anyone listens");
    EXPECT_EQ(channel.Text(), "before anyone listens");
    std::vector<std::string> texts;
    std::vector<LinkState> states;
    channel.SetNotifier([&](const LinkStatus& status) {
        texts.push_back(status.text);
        states.push_back(status.state);
        // Reading back inside the notification must not block.
        EXPECT_EQ(channel.Text(), status.text);
    });
    channel.Publish(LinkState::Waiting, "Waiting for connection with FS...");
    channel.Publish(LinkState::Connected, "Connected with FS!");
    channel.Publish(LinkState::Lost, "Lost connection with FS!");
    EXPECT_EQ(texts, (std::vector<std::string>{"Waiting for connection with FS...",
                                               "Connected with FS!", "Lost connection with FS!"}));
    EXPECT_EQ(states,
              (std::vector<LinkState>{LinkState::Waiting, LinkState::Connected, LinkState::Lost}));
    EXPECT_EQ(channel.Text(), "Lost connection with FS!");
    channel.SetNotifier({});
    channel.Publish(LinkState::Waiting, "after the last listener");
    EXPECT_EQ(texts.size(), 3u);
}

TEST(StatusChannel, WriterAndReaderOnTwoThreadsNeverSeeATornText) {
    StatusChannel channel;
    const std::string a(200, 'a');
    const std::string b(300, 'b');
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            channel.Publish(LinkState::Waiting, i % 2 ? a : b);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const std::string text = channel.Text();
        EXPECT_TRUE(text.empty() || text == a || text == b);
    }
    writer.join();
}

}  // namespace lumeridan
