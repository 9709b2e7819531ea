// Finding a running Beamor by its window, under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include "session/webcam_launch.h"

namespace {

// A top-level dialog window (class WC_DIALOG) with a title and a property.
class DialogWindow {
 public:
  DialogWindow(const char* title, const char* property) {
    window_ = CreateWindowExA(0, MAKEINTATOM(0x8002), title, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (window_ && property) SetPropA(window_, property, reinterpret_cast<HANDLE>(1));
  }
  ~DialogWindow() {
    if (window_) DestroyWindow(window_);
  }
  HWND Handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

TEST(FindUploader, FindsTheBeamorDialogOfTheChatId) {
  DialogWindow other("Beamor", "BeamorUnsomeone");
  DialogWindow titled("Beamor!", "BeamorUnme");
  ASSERT_TRUE(other.Handle() && titled.Handle());
  EXPECT_EQ(FindUploader("me"), nullptr);  // another user's, another title
  DialogWindow mine("Beamor", "BeamorUnme");
  ASSERT_TRUE(mine.Handle());
  EXPECT_EQ(FindUploader("me"), mine.Handle());
  EXPECT_EQ(FindUploader("someone"), other.Handle());
  EXPECT_EQ(FindUploader("m"), nullptr);
}

}  // namespace
