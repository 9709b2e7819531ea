// Cutting a text into the pieces of a timed paste: whole lines while they
// fit, a longer line cut, every piece headed with its line numbers and never
// over the limit.
#include "session/timed_paste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Blank lines at the end are dropped and a text of breaks alone gives no piece. \r\n counts as one
// break. Blank lines between others still count in the numbering. A line starting with a slash
// goes out as it stands.
TEST(PastePieces, HeadsEachPieceWithItsLines) {
  const struct {
    const char* text;
    std::vector<std::string> pieces;
  } rows[] = {
      {"", {}},
      {"\r\n\n", {}},
      {"one", {"t (lines 1 to 1)\n\none"}},
      {"one\r\ntwo\n\nfour\n\n", {"t (lines 1 to 4)\n\none\ntwo\n\nfour"}},
      {"/quit hard\n", {"t (lines 1 to 1)\n\n/quit hard"}},
  };
  for (const auto& row : rows) EXPECT_EQ(PastePieces("t", row.text), row.pieces) << row.text;
}

TEST(PastePieces, LongTextGoesInPiecesWithinTheLimit) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line number " + std::to_string(i) + " of the poem\n";
  text += std::string(1500, 'x') + "\nlast\n";
  // The 300-character title makes every header long and leaves less room per piece; the
  // 1500-character line has to be cut across pieces.
  const std::vector<std::string> pieces = PastePieces(std::string(300, 'n'), text);
  ASSERT_GE(pieces.size(), 6u);
  std::string rebuilt;
  size_t nextLine = 1;
  for (const std::string& piece : pieces) {
    EXPECT_LE(piece.size(), kPastePieceLimit);
    const size_t header = piece.find(")\n\n");
    ASSERT_NE(header, std::string::npos) << piece;
    unsigned first = 0, last = 0;
    ASSERT_EQ(sscanf(piece.c_str() + piece.rfind(" (lines ", header), " (lines %u to %u)", &first, &last), 2);
    EXPECT_TRUE(first == nextLine || first == nextLine - 1) << piece.substr(0, header);  // a cut line goes on
    nextLine = last + 1;
    rebuilt += piece.substr(header + 3);
  }
  // 62 lines (sixty poem lines, the long line and "last") make the last header end at 62.
  EXPECT_EQ(nextLine, 63u);
  // Only bytes other than line breaks are compared, so breaks the pieces add or drop at their
  // edges do not matter.
  auto withoutBreaks = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
  };
  EXPECT_EQ(withoutBreaks(rebuilt), withoutBreaks(text)) << "every byte goes out once, in order";
}

TEST(TimedPaste, GivesItsPiecesInOrderAndStops) {
  TimedPaste paste;
  // Before Start there is nothing to give.
  EXPECT_FALSE(paste.Next());
  TypedLineButtons bold;
  bold.bold = true;
  // The buttons given at Start are held and read back by Buttons.
  paste.Start({"a", "b", "c"}, bold);
  EXPECT_TRUE(paste.Buttons().bold);
  EXPECT_EQ(paste.Next(), "a");
  EXPECT_EQ(paste.Next(), "b");
  paste.Stop();
  EXPECT_FALSE(paste.Running());
  // After Stop, Next gives nothing, even though "c" was never given.
  EXPECT_FALSE(paste.Next());
}

}  // namespace
