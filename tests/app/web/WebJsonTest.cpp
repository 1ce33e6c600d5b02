#include "app/web/WebJson.h"

#include <gtest/gtest.h>

#include "app/radar/RadarGeometry.h"
#include "app/web/WebAddress.h"
#include "core/WorldMap.h"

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

TEST(WebJson, RadarCarriesTheMapByLayerBoundedInSize) {
    RadarSnapshot snapshot;
    snapshot.position = {51.5, 0.8, 12000.0, 270.0};  // over the Thames estuary
    snapshot.scanRangeNm = 50;
    const std::string bare = RadarJson(snapshot);
    EXPECT_NE(bare.find(R"("map":{"coast":[],"lakes":[],"rivers":[],"urban":[],"borders":[]})"),
              std::string::npos)
        << bare;
    snapshot.map = LoadWorldMap(LUMERIDAN_DATA_DIR "/" + std::string(kMapFileName));
    ASSERT_NE(snapshot.map, nullptr);
    const std::string json = RadarJson(snapshot);
    for (const char* layer : {R"("map":{"coast":[[[)", R"("rivers":[[[)", R"("urban":[[[)"}) {
        EXPECT_NE(json.find(layer), std::string::npos) << layer;
    }
    EXPECT_NE(json.find(R"("lakes":"#163044")"), std::string::npos);  // the palette's colour
    // However ragged the coast, a wide ring stays within the picture's budget of points.
    snapshot.scanRangeNm = 500;
    EXPECT_LT(RadarJson(snapshot).size(), bare.size() + kMapPointBudget * 16 + 20000);
}

// The page shows the line and speaks its spoken form in the pilot's language; the fields that
// describe the landmark stay the same in every language.
TEST(WebJson, AnAnnouncementTellsItsLanguageAndKeepsItsFieldsLanguageFree) {
    Announcement line;
    line.kind = PoiKind::HighestMountain;
    line.clock = 2;
    line.distanceNm = 43;
    line.exactDistanceNm = 43.5;
    line.landmark = {"Mont Blanc", 4808, 45.8, 6.9, "France"};
    const struct {
        Wording wording;
        const char* fields;
    } cases[] = {
        {{},
         R"("spoken":"Highest mountain, 2 o'clock, 43 nautical miles: Mont Blanc, France. )"
         R"(4,808 metres.","language":"en","kind":"highest-mountain","clock":2,)"
         R"("distanceNm":43,"name":"Mont Blanc","region":"France","value":4808,)"},
        {{Language::German, DistanceUnit::Kilometres, HeightUnit::Feet},
         R"("spoken":"Höchster Berg, 2 Uhr, 80 Kilometer: Mont Blanc, France. 15.774 Fuß.",)"
         R"("language":"de","kind":"highest-mountain","clock":2,"distanceNm":43,)"
         R"("name":"Mont Blanc","region":"France","value":4808,)"},
        {{Language::Portuguese, DistanceUnit::NauticalMiles, HeightUnit::Metres},
         R"("language":"pt-BR","kind":"highest-mountain",)"},
    };
    for (const auto& [wording, fields] : cases) {
        line.wording = wording;
        line.text = ShownLine(line);
        const std::string json = AnnouncementJson(line, 0);
        EXPECT_NE(json.find(fields), std::string::npos) << json;
        EXPECT_EQ(json.find("{\"text\":" + JsonString(line.text) + ","), 0u) << json;
    }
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
        {"[::ffff:127.0.0.1]:80", "::ffff:127.0.0.1", 80},
        {"[2001:db8:0:0:0:0:0:1]", "2001:db8:0:0:0:0:0:1", kDefaultWebPort},
        {"cockpit.lan", "cockpit.lan", kDefaultWebPort},
        {"my-pc.local.:81", "my-pc.local.", 81},
        {"localhost:8474", "localhost", 8474},
        {"192.168.1.20:65535", "192.168.1.20", 65535},
        // The page's own URL, as the program prints it.
        {"http://127.0.0.1:8484/", "127.0.0.1", 8484},
        {"HTTP://[::1]:8484", "::1", 8484},
        {"http://host:80", "host", 80},
    };
    for (const auto& [text, host, port] : good) {
        WebAddress address;
        EXPECT_EQ(ParseWebAddress(text, address), std::nullopt) << text;
        EXPECT_EQ(address.host, host);
        EXPECT_EQ(address.port, port);
    }
    const struct {
        const char* text;
        const char* refusal;
    } bad[] = {
        {"", "a port or HOST:PORT is needed"},
        {"host:", "port not a whole number from 1 to 65535: \"\""},
        {"host:0", "port not a whole number from 1 to 65535: \"0\""},
        {"host:65536", "port not a whole number from 1 to 65535: \"65536\""},
        {"-1", "port not a whole number from 1 to 65535: \"-1\""},
        {"+80", "port not a whole number from 1 to 65535: \"+80\""},
        {"abc:99999", "port not a whole number from 1 to 65535: \"99999\""},
        {"::1", "put an IPv6 address in brackets, as [::1]:8474"},
        {"[::1", "no ']' after the IPv6 address: \"[::1\""},
        {"[::1]x", "expected ':' after ']': \"[::1]x\""},
        {"[localhost]:80", "not an IPv6 address: \"localhost\""},
        {"[1::2::3]", "not an IPv6 address: \"1::2::3\""},
        {"[1:2:3:4:5:6:7:8:9]", "not an IPv6 address: \"1:2:3:4:5:6:7:8:9\""},
        {"[fe80::1%eth0]", "not an IPv6 address: \"fe80::1%eth0\""},
        {"a b:80", "not a host name or address: \"a b\""},
        {"-host", "not a host name or address: \"-host\""},
        {"host_1", "not a host name or address: \"host_1\""},
        {"256.1.1.1:80", "not a host name or address: \"256.1.1.1\""},
        {"10.0.0:80", "not a host name or address: \"10.0.0\""},
        {"a..b", "not a host name or address: \"a..b\""},
        {"https://host:80/", "give HOST:PORT without https://"},
        {"ftp://host", "give HOST:PORT without ftp://"},
        {"http://host:80/page", "give HOST:PORT without the path /page"},
    };
    for (const auto& [text, refusal] : bad) {
        WebAddress address{"unchanged", 1};
        EXPECT_EQ(ParseWebAddress(text, address), std::optional<std::string>(refusal)) << text;
        EXPECT_EQ(address.host, "unchanged") << text;
    }
    EXPECT_EQ(FormatWebAddress({"::1", 80}), "[::1]:80");
}

TEST(WebAddress, NamesOneUrlOrOneForEachAddressOfTheServedKind) {
    const std::vector<std::string> locals{"127.0.0.1", "192.168.1.20", "::1", "fd00::2"};
    const struct {
        const char* host;
        std::vector<std::string> urls;
    } cases[] = {
        {"127.0.0.1", {"http://127.0.0.1:8474/"}},
        {"localhost", {"http://localhost:8474/"}},
        {"::1", {"http://[::1]:8474/"}},
        {"0.0.0.0", {"http://192.168.1.20:8474/", "http://127.0.0.1:8474/"}},
        // Both kinds: an IPv6 socket on every address takes IPv4 clients too.
        {"::",
         {"http://192.168.1.20:8474/", "http://[fd00::2]:8474/", "http://127.0.0.1:8474/",
          "http://[::1]:8474/"}},
    };
    for (const auto& [host, urls] : cases) {
        EXPECT_EQ(WebPageUrls({host, 8474}, locals), urls) << host;
    }
}

}  // namespace

}  // namespace lumeridan
