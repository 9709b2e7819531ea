/*
 * Loads the application record's bitmaps and cursors through a RecordResourceLoader and frees them
 * again, with accessors by use. ProgramResources supplies loaders over the module's own resources;
 * on any failed load every slot is released and nulled.
 */
#include "ui/win32/record_handles.h"

#include <iterator>
#include <tuple>

#include "core/app_record.h"
#include "ui/win32/resource.h"

namespace {

constexpr int kBitmapIds[] = {IDB_RECEIVE_DIM, IDB_RECEIVE_LIT, IDB_SEND_DIM,     IDB_SEND_LIT,
                              IDB_MARK_BUDDY,  IDB_MARK_AWAY,   IDB_MARK_IGNORED, IDB_MARK_WEBCAM};
constexpr int kCursorIds[] = {IDC_CURSOR_SPLITTER, IDC_CURSOR_HAND};
// These tie each id table's length to the record's arrays, so index i of kBitmapIds fills the slot
// RecordBitmap value i names; a mismatch fails the build.
static_assert(std::size(kBitmapIds) == std::tuple_size_v<decltype(AppRecord::bitmaps)>);
static_assert(std::size(kCursorIds) == std::tuple_size_v<decltype(AppRecord::cursors)>);

}  // namespace

RecordResourceLoader ProgramResources() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  return {
      [instance](int id) { return static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0)); },
      [instance](int id) { return static_cast<HCURSOR>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, 0)); },
  };
}

bool LoadRecordHandles(const RecordResourceLoader& loader) {
  AppRecord& app = App();
  for (size_t i = 0; i < app.bitmaps.size(); ++i) {
    app.bitmaps[i] = loader.bitmap(kBitmapIds[i]);
    if (!app.bitmaps[i]) {
      ReleaseRecordHandles();
      return false;
    }
  }
  for (size_t i = 0; i < app.cursors.size(); ++i) {
    app.cursors[i] = loader.cursor(kCursorIds[i]);
    if (!app.cursors[i]) {
      ReleaseRecordHandles();
      return false;
    }
  }
  return true;
}

void ReleaseRecordHandles() {
  AppRecord& app = App();
  // Each slot is nulled after freeing, so a release after a partial load, or a second release,
  // frees nothing twice.
  for (void*& bitmap : app.bitmaps) {
    if (bitmap) DeleteObject(static_cast<HBITMAP>(bitmap));
    bitmap = nullptr;
  }
  for (void*& cursor : app.cursors) {
    if (cursor) DestroyCursor(static_cast<HCURSOR>(cursor));
    cursor = nullptr;
  }
}

// No check is made: the handle is null when loading failed or after a release.
HBITMAP RecordBitmapHandle(RecordBitmap which) { return static_cast<HBITMAP>(App().bitmaps[which]); }
HCURSOR RecordCursorHandle(RecordCursor which) { return static_cast<HCURSOR>(App().cursors[which]); }
