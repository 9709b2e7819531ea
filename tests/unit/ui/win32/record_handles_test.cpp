// The record's bitmaps and cursors: one that cannot be loaded fails the
// record's start and leaves nothing behind.
#include "ui/win32/record_handles.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/app_record.h"
#include "tests/support/app_fixture.h"

namespace {

class RecordHandles : public AppTest {
 protected:
  // Bitmaps and cursors made on the spot; the one numbered `failAt` (0-based
  // over the eight bitmaps, then the two cursors) cannot be had.
  RecordResourceLoader Loader(int failAt) {
    return {
        [this, failAt](int) -> HBITMAP {
          if (requests_++ == failAt) return nullptr;
          HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
          bitmaps_.push_back(bitmap);
          return bitmap;
        },
        [this, failAt](int) -> HCURSOR {
          if (requests_++ == failAt) return nullptr;
          return CopyCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
        },
    };
  }
  int requests_ = 0;
  std::vector<HBITMAP> bitmaps_;
};

TEST_F(RecordHandles, AllTenLoadOrNoneStays) {
  for (int failAt : {0, 4, 7, 8, 9}) {
    SCOPED_TRACE(failAt);
    requests_ = 0;
    bitmaps_.clear();
    EXPECT_FALSE(LoadRecordHandles(Loader(failAt)));
    for (void* bitmap : App().bitmaps) EXPECT_EQ(bitmap, nullptr);
    for (void* cursor : App().cursors) EXPECT_EQ(cursor, nullptr);
    for (HBITMAP made : bitmaps_) EXPECT_EQ(GetObjectType(made), 0u) << "released again";
  }
  requests_ = 0;
  ASSERT_TRUE(LoadRecordHandles(Loader(-1)));
  EXPECT_EQ(requests_, 10);
  EXPECT_NE(RecordBitmapHandle(kBitmapSendLit), nullptr);
  EXPECT_NE(RecordCursorHandle(kCursorHand), nullptr);
  ReleaseRecordHandles();
  EXPECT_EQ(RecordBitmapHandle(kBitmapSendLit), nullptr);
}

}  // namespace
