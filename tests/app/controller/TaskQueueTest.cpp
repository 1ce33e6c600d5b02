#include "app/controller/TaskQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace lumeridan {

namespace {

TEST(TaskQueue, EachAcceptedPostWakesTheDialogThreadAndRunsThereInOrder) {
    int wakes = 0;
    TaskQueue queue([&wakes] { ++wakes; });
    std::vector<std::string> ran;
    std::thread worker([&] {
        queue.Post([&ran] { ran.push_back("Waiting for connection with FS..."); });
        queue.Post([&ran] { ran.push_back("Connected with FS!"); });
    });
    worker.join();

    EXPECT_EQ(wakes, 2);
    EXPECT_TRUE(ran.empty());
    queue.RunPending();
    EXPECT_EQ(
        ran, (std::vector<std::string>{"Waiting for connection with FS...", "Connected with FS!"}));
}

TEST(TaskQueue, OnceClosedQueuedAndLaterTasksAreDroppedWithoutWaking) {
    int wakes = 0;
    TaskQueue queue([&wakes] { ++wakes; });
    bool ran = false;
    queue.Post([&ran] { ran = true; });
    queue.Close();
    queue.Post([&ran] { ran = true; });
    queue.RunPending();
    EXPECT_FALSE(ran);
    EXPECT_EQ(wakes, 1);
}

TEST(TaskQueue, ATaskPostedByATaskRunsInTheSamePass) {
    TaskQueue queue;
    std::vector<int> ran;
    queue.Post([&] {
        ran.push_back(1);
        queue.Post([&ran] { ran.push_back(2); });
    });
    queue.RunPending();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace

}  // namespace lumeridan
