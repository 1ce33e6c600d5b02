#include "app/win32/DialogTaskQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace lumeridan::win32 {

namespace {

// A message-only window: it receives posted messages without a display.
class DialogTaskQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(window, nullptr);
        queue.Attach(window);
    }
    void TearDown() override { DestroyWindow(window); }

    int PendingNotices() const {
        int notices = 0;
        MSG message;
        while (PeekMessageW(&message, window, UWM_STATUS_CHANGED, UWM_STATUS_CHANGED, PM_REMOVE)) {
            EXPECT_EQ(message.wParam, 0u);
            EXPECT_EQ(message.lParam, 0);
            ++notices;
        }
        return notices;
    }

    HWND window = nullptr;
    DialogTaskQueue queue;
};

TEST_F(DialogTaskQueueTest, EachPostedTaskNotifiesTheWindowAndRunsInOrderOnTheDialogThread) {
    std::vector<std::string> ran;
    std::thread worker([&] {
        queue.Post([&ran] { ran.push_back("Waiting for connection with FS..."); });
        queue.Post([&ran] { ran.push_back("Connected with FS!"); });
    });
    worker.join();

    EXPECT_EQ(PendingNotices(), 2);
    EXPECT_TRUE(ran.empty());
    queue.RunPending();
    EXPECT_EQ(
        ran, (std::vector<std::string>{"Waiting for connection with FS...", "Connected with FS!"}));
}

TEST_F(DialogTaskQueueTest, OnceDetachedQueuedAndLaterTasksAreDropped) {
    bool ran = false;
    queue.Post([&ran] { ran = true; });
    queue.Detach();
    queue.Post([&ran] { ran = true; });
    queue.RunPending();
    EXPECT_FALSE(ran);
    EXPECT_EQ(PendingNotices(), 1);
}

}  // namespace

}  // namespace lumeridan::win32
