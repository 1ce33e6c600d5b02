// The landmark set against the plainest model of it: a landmark merges into the last one held of
// its kind with its name within the merge distance, else it is added; each list sorts stably.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tools/data/LandmarkSet.h"

namespace lumeridan {

namespace {

struct Model {
    std::vector<Landmark> lists[kLandmarkKinds];
    std::size_t merged[kLandmarkKinds] = {};
    // The positions in its list of each name's landmarks, first added first.
    std::map<std::string, std::vector<std::size_t>> named[kLandmarkKinds];

    void Add(const Landmark& landmark) {
        const auto kind = static_cast<std::size_t>(landmark.kind);
        std::vector<std::size_t>& positions = named[kind][landmark.name];
        for (auto at = positions.rbegin(); at != positions.rend(); ++at) {
            Landmark& held = lists[kind][*at];
            if (FlatDistanceNm(held.latitude, held.longitude, landmark.latitude,
                               landmark.longitude) < kMergeDistanceNm) {
                if (landmark.value > held.value) {
                    held = landmark;
                }
                ++merged[kind];
                return;
            }
        }
        positions.push_back(lists[kind].size());
        lists[kind].push_back(landmark);
    }
};

TEST(DataLandmarkSet, MergesAndSortsAsTheModelOfItDoes) {
    std::mt19937 random(5);
    LandmarkSet set;
    Model model;
    // Few names over a small area, so that many landmarks meet one of the same name, within the
    // merge distance or just beyond it; enough of them to grow the index several times.
    for (int count = 0; count < 30000; ++count) {
        Landmark landmark;
        landmark.kind = static_cast<LandmarkKind>(random() % kLandmarkKinds);
        landmark.name = "Peak " + std::to_string(random() % 4000);
        landmark.value = static_cast<std::int32_t>(random() % 50);
        landmark.latitude = 46.0 + (random() % 200) / 600.0;
        landmark.longitude = 7.0 + (random() % 200) / 600.0;
        landmark.region = std::to_string(count);
        model.Add(landmark);
        set.Add(Landmark(landmark));
    }
    set.Sort();
    for (int kind = 0; kind < kLandmarkKinds; ++kind) {
        std::vector<Landmark>& expected = model.lists[kind];
        if (static_cast<LandmarkKind>(kind) == LandmarkKind::Other) {
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Landmark& a, const Landmark& b) { return a.name < b.name; });
        } else {
            std::stable_sort(
                expected.begin(), expected.end(),
                [](const Landmark& a, const Landmark& b) { return a.value > b.value; });
        }
        const LandmarkList& held = set.Of(static_cast<LandmarkKind>(kind));
        ASSERT_EQ(held.size(), expected.size()) << kind;
        for (std::size_t at = 0; at < held.size(); ++at) {
            // The region tells which of the landmarks of one name and value it is.
            ASSERT_EQ(held[at].name, expected[at].name) << kind << " " << at;
            ASSERT_EQ(held[at].value, expected[at].value) << kind << " " << at;
            ASSERT_EQ(held[at].region, expected[at].region) << kind << " " << at;
        }
        EXPECT_EQ(set.Merged(static_cast<LandmarkKind>(kind)), model.merged[kind]) << kind;
    }
}

}  // namespace

}  // namespace lumeridan
