#pragma once
// Room-text ports that let every line through and do nothing with it, for
// tests, fuzz targets and benchmarks that look only at some of the calls:
// derive and override those.
#include "session/room_text.h"

class QuietRoomTextPorts : public RoomTextPorts {
 public:
  bool RawMode() override { return false; }
  bool KindShown(LineKind) override { return true; }
  bool Ignored(std::string_view) override { return false; }
  void CountDropped(size_t) override {}
  Origin OriginOf(std::string_view) override { return Origin::Other; }
  bool SpamDrops(std::string_view, std::string_view, LineKind) override { return false; }
  bool WordsDrop(std::string_view, std::string_view) override { return false; }
  void CountOwnLine() override {}
  void NoteActivity(std::string_view, const ClientIdentity&, Origin) override {}
  void Show(const ShownRoomLine&) override {}
  void Alert(const ShownRoomLine&) override {}
};
