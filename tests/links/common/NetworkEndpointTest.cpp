#include "links/common/NetworkEndpoint.h"

#include <gtest/gtest.h>

namespace lumeridan {

TEST(NetworkEndpointTest, ReadsHostAndPort) {
    struct Case {
        const char* text;
        const char* host;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"127.0.0.1:5400", "127.0.0.1", 5400},
        {"fg-box.local:1", "fg-box.local", 1},
        {"[::1]:65535", "::1", 65535},
        {"host:00080", "host", 80},
    };
    for (const Case& c : cases) {
        const auto endpoint = ParseNetworkEndpoint(c.text);
        ASSERT_TRUE(endpoint) << c.text;
        EXPECT_EQ(*endpoint, (NetworkEndpoint{c.host, c.port})) << c.text;
        EXPECT_EQ(ParseNetworkEndpoint(DescribeNetworkEndpoint(*endpoint)), endpoint);
    }
}

TEST(NetworkEndpointTest, RefusesAnythingElse) {
    for (const char* text : {"", "host", ":5400", "host:", "host:0", "host:65536", "host:54x",
                             "host:-1", "host: 80", "::1:5400", "[]:5400", "host:4294967297"}) {
        EXPECT_FALSE(ParseNetworkEndpoint(text)) << '"' << text << '"';
    }
}

}  // namespace lumeridan
