// Others' text is hostile: lines of any bytes and length, escapes left open,
// tags nested or cut, colours that are no numbers, hundreds of tags. Every
// conversion runs over each such line in a buffer of an exact capacity (the
// sanitizer sees any byte touched past it) and must end, stay terminated,
// stay within its capacity, and leave nothing it was meant to remove.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "session/client_marker.h"
#include "session/incoming_markup.h"
#include "session/room_text.h"
#include "tests/support/quiet_room_text_ports.h"
#include "tests/unit/session/markup_test_support.h"

namespace {

std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Bytes from a fixed linear congruential sequence, with tag pieces mixed in.
std::string Noise(size_t length, uint32_t seed) {
  static const char* const kPieces[] = {"<", ">", "</", "<b>", "<fade ", "<alt", "#", "\x1B[", "m", "<font ",
                                        "\"", " face=\"", " size=\"", "<#", "<url=", "</url>", " corvelle", ";"};
  std::string out;
  while (out.size() < length) {
    seed = seed * 1103515245u + 12345u;
    // The high bits of the state pick each step; about one step in three appends a tag piece, the
    // rest a raw byte.
    uint32_t pick = seed >> 16;
    if (pick % 3 == 0) {
      out += kPieces[pick / 3 % std::size(kPieces)];
    } else {
      char byte = static_cast<char>(pick & 0xFF);
      // A zero byte becomes 0x01 so the string holds no terminator inside it, where C-string
      // conversions would stop.
      out += byte ? byte : '\x01';
    }
  }
  // Pieces can overshoot, so the result is cut to exactly length bytes.
  out.resize(length);
  return out;
}

// Each pair is a case name for SCOPED_TRACE and its line; several are built to reach
// kIncomingTextLimit, and one is three times that.
std::vector<std::pair<std::string, std::string>> HostileLines() {
  std::string allBytes;
  // Every byte but zero, repeated eight times, makes 2040 bytes.
  for (int i = 1; i < 256; ++i) allBytes += static_cast<char>(i);
  return {
      {"empty", ""},
      {"lone ESC", "\x1B"},
      {"open escape", "\x1B["},
      {"all bytes", Repeat(allBytes, 8)},
      {"angle brackets", std::string(kIncomingTextLimit, '<')},
      {"cut tags", Repeat("<b", 1000)},
      {"bold tags", Repeat("<b>", 674)},
      {"nested tags", Repeat("<", 600) + Repeat("b>", 600)},
      {"alternating nesting", Repeat("<<i", 300) + Repeat(">b>", 300)},
      {"fades without an end", Repeat("<fade ", 330)},
      {"fade of one long colour", "<fade #" + std::string(2000, 'f') + ">x</fade>"},
      {"fades", Repeat("<fade #ff0000,#00ff00>", 90) + "text</fade>"},
      {"colours that are no numbers", "<fade #zzzzzz,#-12345,#ff00>x</fade><alt #gg0000>y</alt>"},
      {"many colours", "<fade" + Repeat(" #102030", 250) + ">" + std::string(20, 'x') + "</fade>"},
      {"escapes never closed", Repeat("\x1B[", 1000)},
      {"font escapes", Repeat("\x1B[f", 600) + ";" + Repeat("m", 10)},
      {"font tags", Repeat("<font face=\"", 160)},
      {"font tags with values", Repeat("<font face=\"0123456789012345678901234567890\" size=\"99\">", 40)},
      {"colour tags", Repeat("<#", 1000) + ">"},
      {"six-digit colour tags", Repeat("<#ff00ff>", 224)},
      {"closing colour tags", Repeat("</#ff00ff>", 202)},
      {"link tags", Repeat("<url=", 400) + "</url>"},
      {"links", Repeat("<url=a>b</url>", 140)},
      {"product names", Repeat(" corvelle", 224)},
      {"white", Repeat("<white>", 288)},
      {"big escapes", Repeat("\x1B[8", 300) + Repeat("m", 300)},
      {"noise 1", Noise(kIncomingTextLimit, 1)},
      {"noise 2", Noise(kIncomingTextLimit, 2)},
      {"noise 3", Noise(600, 3)},
      {"longer than a line", Noise(3 * kIncomingTextLimit, 4)},
  };
}

// The capacities each line is converted in: the room-text buffer, and just
// enough for the line itself, so that every growing rule meets the end.
std::vector<size_t> Capacities(const std::string& line) {
  // line.size() + 1 fits the line and its terminator exactly, while + 2 leaves one spare byte, so
  // a rule that grows the text meets the end at a different place.
  return {kIncomingTextLimit + 1, line.size() + 1, line.size() + 2};
}

// Each line is converted at three capacities, with three styles for the tag conversion and four
// depths for the fade rendering.
TEST(HostileMarkup, ConversionsStayWithinTheirBuffers) {
  for (const auto& [name, line] : HostileLines()) {
    SCOPED_TRACE(name);
    for (size_t capacity : Capacities(line)) {
      for (uint32_t style : {0u, uint32_t(kDefaultStyle), 0x3FFu}) {
        std::string out = InBuffer(line, capacity, [style](char* text, size_t size) {
          ConvertIncomingTags(text, size, style);
        });
        // The output must be shorter than capacity so its terminator still fits inside.
        EXPECT_LT(out.size(), capacity);
      }
      for (int depth : {0, 1, 4, 8}) {
        std::string out = InBuffer(line, capacity, [depth](char* text, size_t size) {
          RenderIncomingFade(text, size, depth);
        });
        EXPECT_LT(out.size(), capacity);
      }
    }
  }
}

TEST(HostileMarkup, RemovalsShrinkAndLeaveNothingToRemove) {
  for (const auto& [name, line] : HostileLines()) {
    SCOPED_TRACE(name);
    // Removals never grow text, so the line's own size plus the terminator is room enough.
    const size_t capacity = line.size() + 1;
    // ConvertFontTags gets no size, so it must work within the line's own length.
    std::string fonts = InBuffer(line, capacity, [](char* text, size_t) { ConvertFontTags(text); });
    EXPECT_LE(fonts.size(), line.size());

    std::string stripped = InBuffer(line, capacity, [](char* text, size_t) { StripMarkup(text, kMarkupAll); });
    EXPECT_LE(stripped.size(), line.size());
    // A second pass finds nothing left to strip.
    EXPECT_EQ(InBuffer(stripped, capacity, [](char* text, size_t) { StripMarkup(text, kMarkupAll); }), stripped);

    std::string noBig = InBuffer(line, capacity, [](char* text, size_t) { StripBig(text); });
    EXPECT_EQ(noBig.find("\x1B[8m"), std::string::npos);
    EXPECT_EQ(noBig.find("\x1B[x8m"), std::string::npos);

    int counted = -1, removed = -1, left = -1;
    std::string kept = InBuffer(line, capacity, [&](char* text, size_t) { counted = StripEscapes(text, false); });
    // With false StripEscapes only counts, so the line comes back whole.
    EXPECT_EQ(kept, line.substr(0, capacity - 1));
    std::string plain = InBuffer(line, capacity, [&](char* text, size_t) { removed = StripEscapes(text, true); });
    InBuffer(plain, capacity, [&](char* text, size_t) { left = StripEscapes(text, false); });
    EXPECT_GE(removed, counted);  // a removal may join a new escape, which goes too
    EXPECT_EQ(left, 0);
  }
}

TEST(HostileMarkup, RoomLinesAndBlocks) {
  class RecordingPorts : public QuietRoomTextPorts {
   public:
    // Show records the shown length and Alert the plain line, so each run checks both outputs.
    void Show(const ShownRoomLine& line) override { shown = line.text.size(); }
    void Alert(const ShownRoomLine& line) override { alerted = AlertLine("bob", "", line.text); }
    size_t shown = 0;
    std::string alerted;
  } ports;
  for (const auto& [name, line] : HostileLines()) {
    SCOPED_TRACE(name);
    for (LineKind kind : {LineKind::Speak, LineKind::Think, LineKind::Emote}) {
      for (bool richText : {true, false}) {
        RoomTextSettings settings;
        settings.style = 0x3FF;
        settings.richText = richText;
        // Set above the limit first, so a run that never calls Show fails the check below.
        ports.shown = kIncomingTextLimit + 1;
        // Every hostile line must still be shown, in each kind and with rich text on or off.
        ASSERT_EQ(HandleRoomText({"bob", line, kind}, settings, ports), RoomTextOutcome::Shown);
        // Whatever the line's length, the shown text is held to the limit.
        EXPECT_LE(ports.shown, kIncomingTextLimit);
        std::string alerted = ports.alerted;
        EXPECT_EQ(StripEscapes(alerted.data(), false), 0);  // the plain line holds no escape
      }
    }
    // The same line is also tried as a client block, bare and after three prefixes, so
    // IdentifyClient meets the hostile text where its fields begin.
    for (std::string block : {line, "<font CRVL " + line, "<font CRVL ~w1," + line, "<font CRVL ~t" + line}) {
      ClientIdentity identity = IdentifyClient(block);
      if (identity.value == kClientUnknown) {
        EXPECT_TRUE(identity.serverAddress.empty());
        EXPECT_FALSE(identity.sentTicks.has_value());
      }
    }
  }
}

}  // namespace
