// The 27 styles by 3 schemes and their INI storage.
#include "core/display_styles.h"

#include <gtest/gtest.h>

#include "core/app_record.h"
#include "core/settings.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace style_bits;

// Uses the AppTest fixture, which supplies MainIni, WriteIni, ReadIniFile and App for every test
// below.
class DisplayStyles : public AppTest {};

// With no Font or Show values written, each scheme's built-in table supplies the format; the rows
// sample several styles across schemes 0, 1 and 2.
TEST_F(DisplayStyles, MissingValuesTakeTheTableOfTheScheme) {
  const struct {
    int scheme;
    LineStyle style;
    const char* face;
    int points;
    bool bold, italic, underline;
    uint32_t colour;
    int charset;
  } rows[] = {
      {0, LineStyle::Name, "Terminal", 8, false, false, false, 0x2010C0, 0},
      {1, LineStyle::Name, "Tahoma", 8, true, false, false, 0x2010C0, 0},
      {2, LineStyle::Tattoo, "Wingdings", 12, false, false, false, 0xFFA0A0, 2},
      {0, LineStyle::Emote, "Courier New", 10, false, true, false, 0xFF0000, 0},
      {0, LineStyle::Links, "Arial", 9, false, false, true, 0xFF0000, 0},
      {0, LineStyle::Private, "Courier New", 12, true, false, false, 0xFF00FF, 0},
      {2, LineStyle::Invite, "Arial", 9, true, true, false, 0xFF00FF, 0},
      {1, LineStyle::Debug, "Courier", 8, false, false, false, 0x000000, 0},
  };
  // Heights are in twentieths of a point, so the 8-point rows expect 160 and the 12-point rows
  // 240; every sampled default also has automatic back colour.
  for (const auto& row : rows) {
    StyleScheme styles = LoadStyleScheme(MainIni(), row.scheme, false);
    const CharFormat& f = styles.Format(row.style);
    // The streamed scheme and style number name the row that failed.
    EXPECT_STREQ(f.face, row.face) << row.scheme << " " << static_cast<int>(row.style);
    EXPECT_EQ(f.height, row.points * 20);
    EXPECT_EQ(f.bold, row.bold);
    EXPECT_EQ(f.italic, row.italic);
    EXPECT_EQ(f.underline, row.underline);
    EXPECT_EQ(f.colour, row.colour);
    EXPECT_EQ(f.charset, row.charset);
    EXPECT_TRUE(f.autoBackground);
  }
}

// Format renders a StoredStyle as one INI value; the Name value's 160 and 0x002010c0 match the
// 8-point Tahoma row and colour of scheme 1 in the test above.
TEST_F(DisplayStyles, DefaultValuesAreFormattedAsStored) {
  EXPECT_EQ(DefaultStoredStyle(LineStyle::Name, 1).Format(),
            "0xfc03003f 0x04000001 160 0 0x002010c0 0 49 \"Tahoma\" 0x000000ff");
  EXPECT_EQ(DefaultStoredStyle(LineStyle::Smiley, 0).Format(),
            "0xfc03003f 0x04000000 300 0 0x00c00000 2 49 \"Wingdings\" 0x000000ff");
}

// Writes scheme 0 values in several shapes: a Links value with a bare mask, a full Chat value, a
// Speak value of only three fields, single-number Background, Align and Indent1 keys, and one Show
// entry.
TEST_F(DisplayStyles, ReadingRulesNormaliseOldAndShortValues) {
  WriteIni(
      "[Font0]\n"
      "Links=0x00000005 0x00000000 180 0 0x00ff0000 0 49 \"Arial\" 0x12345678\n"
      "Chat=0xfc03003f 0x04000031 240 0 0x00123456 0 34 \"Verdana\" 0x000000ff\n"
      "Speak=0x1 0x1 200\n"
      "BackGround=0x000000\n"
      "Align=0x2\n"
      "Indent1=0x14\n"
      "[Show0]\n"
      "Error=0x0\n");
  StyleScheme styles = LoadStyleScheme(MainIni(), 0, false);
  const StoredStyle& links = styles.stored[static_cast<int>(LineStyle::Links)];
  EXPECT_EQ(links.mask, 0x00000005u | kMaskBack);        // old value: gains the back-colour bit
  EXPECT_EQ(links.effects, kAutoBack | kUnderline);     // ... automatic back colour, and underline for Links
  EXPECT_EQ(links.finalWord, 0x12345678u);              // kept unchanged
  const StoredStyle& chat = styles.stored[static_cast<int>(LineStyle::Chat)];
  EXPECT_EQ(chat.effects, kAutoBack | kBold);           // protected and link bits cleared
  // Chat's stored contrast bit survives reading, while Speak's three-field value is rejected as a
  // whole, so its contrast flag and face come from the table.
  EXPECT_TRUE(styles.Contrast(LineStyle::Chat));
  EXPECT_FALSE(styles.Contrast(LineStyle::Speak));
  EXPECT_STREQ(styles.Format(LineStyle::Chat).face, "Verdana");
  EXPECT_EQ(styles.Format(LineStyle::Chat).height, 240);
  EXPECT_STREQ(styles.Format(LineStyle::Speak).face, "Arial");  // too short: the default
  // Single-number keys are read as written: BackGround 0x000000 gives 0, Align 2 and Indent1 0x14.
  EXPECT_EQ(styles.background, 0u);
  EXPECT_EQ(styles.align, 2);
  EXPECT_EQ(styles.indent, 0x14);
  // Error is hidden by its written 0, and Name is shown with nothing written for it.
  EXPECT_FALSE(styles.Shown(LineStyle::Error));
  EXPECT_TRUE(styles.Shown(LineStyle::Name));
  EXPECT_FALSE(styles.Shown(LineStyle::Advert));  // show default 0
}

// Exactly six styles carry the contrast flag in scheme 0's table; the style's key names a failing
// style.
TEST_F(DisplayStyles, ContrastBitMarksTheSixChatStyles) {
  StyleScheme styles = LoadStyleScheme(MainIni(), 0, false);
  for (int i = 0; i < kLineStyleCount; ++i) {
    auto style = static_cast<LineStyle>(i);
    bool expected = style == LineStyle::Chat || style == LineStyle::Emote || style == LineStyle::Thought ||
                    style == LineStyle::BudTxt || style == LineStyle::Private || style == LineStyle::Text;
    EXPECT_EQ(styles.Contrast(style), expected) << StyleInfoOf(style).key;
  }
}

// SchemeNumber keeps a scheme index within 0 to 2, so 3 becomes 2 and -4 becomes 0;
// LoadStyleScheme applies the same clamp, so scheme 7 loads as 2.
TEST_F(DisplayStyles, SchemeNumberAndSmileyFace) {
  EXPECT_EQ(SchemeNumber(0), 0);
  EXPECT_EQ(SchemeNumber(1), 1);
  EXPECT_EQ(SchemeNumber(3), 2);
  EXPECT_EQ(SchemeNumber(-4), 0);
  // The third argument of LoadStyleScheme chooses the smiley face: true gives Corvelle, false
  // gives WingDings.
  EXPECT_STREQ(LoadStyleScheme(MainIni(), 1, true).Format(LineStyle::Smiley).face, "Corvelle");
  EXPECT_STREQ(LoadStyleScheme(MainIni(), 1, false).Format(LineStyle::Smiley).face, "WingDings");
  EXPECT_EQ(LoadStyleScheme(MainIni(), 7, false).scheme, 2);
}

// A changed scheme 1 style is saved, then read back by the program-wide loader once the options
// select scheme 1.
TEST_F(DisplayStyles, SavedStylesReadBackAndProgramTableFollowsTheScheme) {
  StyleScheme styles = LoadStyleScheme(MainIni(), 1, false);
  int chat = static_cast<int>(LineStyle::Chat);
  styles.stored[chat].colour = 0x00AA55;
  styles.stored[chat].face = "Georgia";
  styles.show[chat] = 0;
  // SaveStyle writes the entry under the section named after the scheme, [Font1] here.
  ASSERT_TRUE(SaveStyle(MainIni(), styles, LineStyle::Chat));
  EXPECT_NE(ReadIniFile().find("[Font1]"), std::string::npos);
  App().options.ColorScheme = 1;
  // LoadDisplayStyles takes the scheme from App().options.ColorScheme, so the option must be set
  // before the call.
  LoadDisplayStyles(false);
  EXPECT_STREQ(StyleFormat(LineStyle::Chat).face, "Georgia");
  EXPECT_EQ(StyleFormat(LineStyle::Chat).colour, 0x00AA55u);
  EXPECT_FALSE(StyleShown(LineStyle::Chat));
  // SetCurrentStyles swaps in scheme 0, whose Show section was not touched, so StyleShown reflects
  // the new table at once.
  SetCurrentStyles(LoadStyleScheme(MainIni(), 0, false));
  EXPECT_TRUE(StyleShown(LineStyle::Chat));
}

}  // namespace
