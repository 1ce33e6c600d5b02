#include "app/web/WebJson.h"

#include <gtest/gtest.h>

#include "app/web/WebAddress.h"

namespace lumeridan {

namespace {

TEST(WebJson, EscapesWhatJsonAndHtmlNeedAndReplacesBrokenUtf8) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"Paris", R"("Paris")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {std::string("\x01\n\t\x1f\x7f", 5), R"("\u0001\n\t\u001f\u007f")"},
        {"<script>alert(1)</script>&", R"("\u003cscript\u003ealert(1)\u003c/script\u003e\u0026")"},
        {"\xC3\x8Ele-de-France", "\"\xC3\x8Ele-de-France\""},  // kept as it is
        {"\xF0\x9F\x9B\xAB", "\"\xF0\x9F\x9B\xAB\""},          // four bytes
        {"a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},                                                       // no UTF-8 byte
        {"end\xC3", "\"end\xEF\xBF\xBD\""},                            // cut short
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
        {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
        {std::string("nul\0in", 6), R"("nul\u0000in")"},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(JsonString(text), json) << text;
    }
}

TEST(WebJson, RadarCarriesTheAnnouncedLandmarkAsTextAndEveryMark) {
    RadarSnapshot snapshot;
    snapshot.position = {51.5, -0.4, 12345.0, 140.7};
    snapshot.scanRangeNm = 20;
    snapshot.frontOnly = true;
    PoiRecord script{"<script>\"x\"", 5000, 51.6, -0.4, "R\\egion"};
    snapshot.landmarks.push_back({LandmarkFamily::City, script, {0, 12, 6}, true});
    snapshot.landmarks.push_back(
        {LandmarkFamily::Mountain, {"Hill", 300, 51.5, -0.2, ""}, {90, 3, 10}, false});
    const std::string json = RadarJson(snapshot);
    EXPECT_NE(json.find(R"("announced":{"name":"\u003cscript\u003e\"x\"","region":"R\\egion")"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("<script>"), std::string::npos);
    EXPECT_NE(json.find(R"("altitudeFt":12345,"trueHeading":140.7)"), std::string::npos);
    // The announced mark comes last, so the page draws it over the others.
    const std::size_t triangle = json.find(R"("shape":"triangle")");
    const std::size_t disc = json.find(R"("shape":"disc","colour":"#ff4040")");
    EXPECT_LT(triangle, disc);
    EXPECT_NE(json.find(R"("name":{"text":"\u003cscript\u003e)"), std::string::npos);
}

TEST(WebAddress, ReadsHostAndPortWithDefaults) {
    const struct {
        const char* text;
        const char* host;
        std::uint16_t port;
    } good[] = {
        {"9123", "127.0.0.1", 9123},
        {"0.0.0.0:8080", "0.0.0.0", 8080},
        {"[::1]:9000", "::1", 9000},
        {"[::]", "::", kDefaultWebPort},
        {"cockpit.lan", "cockpit.lan", kDefaultWebPort},
        {"192.168.1.20:65535", "192.168.1.20", 65535},
    };
    for (const auto& [text, host, port] : good) {
        WebAddress address;
        EXPECT_EQ(ParseWebAddress(text, address), std::nullopt) << text;
        EXPECT_EQ(address.host, host);
        EXPECT_EQ(address.port, port);
    }
    for (const char* bad : {"", "host:", "host:0", "host:65536", "::1", "[::1", "a b:80", "[::1]x",
                            "http://host:80"}) {
        WebAddress address;
        EXPECT_NE(ParseWebAddress(bad, address), std::nullopt) << bad;
    }
    EXPECT_EQ(FormatWebAddress({"::1", 80}), "[::1]:80");
}

}  // namespace

}  // namespace lumeridan
