#pragma once
// The drawing handles of the application record that come from the program's
// resources: eight bitmaps and two cursors. Loading them is part of starting
// the record, so a missing one fails start-up.
#include <windows.h>

#include <functional>

// Which resource failed to load is left to the loader.
struct RecordResourceLoader {
  std::function<HBITMAP(int id)> bitmap;
  std::function<HCURSOR(int id)> cursor;
};
// The loader over the program's own resources.
RecordResourceLoader ProgramResources();

// Loads the bitmaps and cursors into the record; on a failure everything
// loaded so far is released again and the result is false.
bool LoadRecordHandles(const RecordResourceLoader& loader);
// Releases them (handles already released are skipped).
void ReleaseRecordHandles();

// The record's bitmaps by use.
enum RecordBitmap : int {
  kBitmapReceiveDim, kBitmapReceiveLit, kBitmapSendDim, kBitmapSendLit,
  kBitmapMarkBuddy, kBitmapMarkAway, kBitmapMarkIgnored, kBitmapMarkWebcam,
};
enum RecordCursor : int { kCursorSplitter, kCursorHand };
HBITMAP RecordBitmapHandle(RecordBitmap which);
HCURSOR RecordCursorHandle(RecordCursor which);
