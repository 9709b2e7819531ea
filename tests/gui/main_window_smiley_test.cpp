// The program's smiley font under Wine. The build puts CORVELLE.TTF beside
// this test program as it does beside Corvelle.exe; start-up adds it from the
// current directory, which the program makes its own folder.
#include <windows.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "core/display.h"
#include "platform/files.h"
#include "tests/gui/main_window_fixture.h"
#include "ui/win32/chat_display.h"
#include "ui/win32/display_ids.h"
#include "ui/win32/resource.h"
#include "ui/win32/smiley_font.h"
#include "ui/win32/smiley_menu.h"

namespace {

std::string ProgramFolder() {
  std::string path = platform::ProgramFilePath();
  return path.substr(0, path.find_last_of("\\/"));
}

// The box around the pixels of a 32-bit top-down picture that differ from
// its bottom-right pixel (the background).
struct Ink {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

Ink InkOf(const std::vector<DWORD>& pixels, int width, int height) {
  const DWORD background = pixels.back() & 0xFFFFFF;
  Ink ink{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF) != background) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink;
}

// A 32-bit picture of what `draw` paints on a white memory bitmap.
template <typename Draw>
std::vector<DWORD> Painted(int width, int height, Draw draw) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  draw(dc);
  GdiFlush();
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width * height);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// What the display shows on screen, copied from its client area.
std::vector<DWORD> ScreenOf(HWND control, int* width, int* height) {
  RECT client;
  GetClientRect(control, &client);
  *width = client.right;
  *height = client.bottom;
  HDC source = GetDC(control);
  std::vector<DWORD> pixels = Painted(*width, *height, [&](HDC dc) {
    BitBlt(dc, 0, 0, *width, *height, source, 0, 0, SRCCOPY);
  });
  ReleaseDC(control, source);
  return pixels;
}

// A glyph letter drawn in `face` (a symbol font when `symbol`), 48 pixels high.
std::vector<DWORD> GlyphPicture(const char* face, bool symbol, char letter, std::string* faceUsed) {
  return Painted(64, 64, [&](HDC dc) {
    HFONT font = CreateFontA(-48, 0, 0, 0, FW_NORMAL, 0, 0, 0, symbol ? SYMBOL_CHARSET : ANSI_CHARSET, 0, 0,
                             NONANTIALIASED_QUALITY, 0, face);
    HGDIOBJ old = SelectObject(dc, font);
    char used[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof used, used);
    *faceUsed = used;
    TextOutA(dc, 4, 4, &letter, 1);
    SelectObject(dc, old);
    DeleteObject(font);
  });
}

class SmileyFontTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    char dir[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof dir, dir);
    previousDir_ = dir;
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    SetCurrentDirectoryA(previousDir_.c_str());
  }

  HWND Display() const { return Item(IDC_MAIN_DISPLAY); }

  // The glyph at `position` of the display and the face it is drawn in.
  std::pair<char, std::string> GlyphAt(LONG position) const {
    SendMessageA(Display(), EM_SETSEL, position, position + 1);
    char text[4] = "";
    SendMessageA(Display(), EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text));
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    SendMessageA(Display(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return {text[0], cf.szFaceName};
  }

  std::string previousDir_;
};

HWND SmileyMenuWindow() {
  return FindWindowA("CorvelleSmileys:class", "You can use CTRL+S to popup this smiley face menu");
}

TEST_F(SmileyFontTest, TheFontBesideTheProgramDrawsTheFacesAndOffersTheMenu) {
  struct Case {
    bool fontBeside;
    const char* face;
    char smile, crying;  // the glyphs of ":)" and ":(("
  } cases[] = {
      {true, "Corvelle", 'J', 'X'},
      {false, "WingDings", 'J', 'L'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontBeside ? "font beside the program" : "no font");
    ASSERT_TRUE(SetCurrentDirectoryA(c.fontBeside ? ProgramFolder().c_str() : dir_.Path().c_str()));
    ASSERT_EQ(GetFileAttributesA(".\\CORVELLE.TTF") != INVALID_FILE_ATTRIBUTES, c.fontBeside)
        << "the build puts the font beside the test program";
    Open("Meter=0x0\r\n");
    EXPECT_EQ(SmileyFontInstalled(), c.fontBeside);
    EXPECT_EQ(SmileyMenuAvailable(), c.fontBeside);

    // Ctrl+S, the "Face" button's key, pops up the smiley menu when it is offered.
    EXPECT_EQ(IsWindowEnabled(Item(IDC_FACE)) != FALSE, c.fontBeside);
    {
      HeldKey ctrl(VK_CONTROL);
      Feed(KeyMessage(Item(IDC_INPUT_LINE), WM_KEYDOWN, 'S'));
    }
    Pump(50);
    HWND menu = SmileyMenuWindow();
    EXPECT_EQ(menu != nullptr, c.fontBeside);
    if (menu) {
      HWND first = GetDlgItem(menu, IDC_SMILEY_FIRST);
      EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(first, WM_GETFONT, 0, 0)), SmileyMenuFont());
      LOGFONTA menuFont{};
      GetObjectA(SmileyMenuFont(), sizeof menuFont, &menuFont);
      EXPECT_STREQ(menuFont.lfFaceName, "Corvelle");
      EXPECT_EQ(menuFont.lfHeight, -21);
      DestroyWindow(menu);
    }

    ClearDisplay(Display());
    ChatPrint(Display(), LineStyle::Chat, ":)\r\n:((\r\n");
    ASSERT_TRUE(DisplayShows(std::string(1, c.smile)));
    EXPECT_EQ(DisplayText(), (std::string{c.smile, '\r', '\n', c.crying, '\r', '\n'}));
    EXPECT_EQ(GlyphAt(0), std::make_pair(c.smile, std::string(c.face)));
    EXPECT_EQ(GlyphAt(2), std::make_pair(c.crying, std::string(c.face)));

    // On screen: a face is about as wide as it is high; the letter J that
    // shows when no face can be had is much narrower.
    ClearDisplay(Display());
    ChatPrint(Display(), LineStyle::Chat, ":)\r\n");
    ASSERT_TRUE(DisplayShows("J"));
    RedrawWindow(Display(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    Pump(50);
    int width = 0, height = 0;
    std::vector<DWORD> screen = ScreenOf(Display(), &width, &height);
    Ink ink = InkOf(screen, width, std::min(height, 80));
    ASSERT_GT(ink.Height(), 6) << "nothing drawn";
    const double aspect = double(ink.Width()) / ink.Height();
    if (c.fontBeside) {
      EXPECT_GT(aspect, 0.8) << ink.Width() << "x" << ink.Height();
      EXPECT_LT(aspect, 1.25) << ink.Width() << "x" << ink.Height();
    } else {
      EXPECT_LT(aspect, 0.8) << ink.Width() << "x" << ink.Height();
    }
    CloseAndWait();
  }
}

// Each glyph letter of the font draws its own face: drawn through GDI, the
// face "Corvelle" is the one used, every picture is a round face (as wide
// as it is high, unlike the letter) and no two faces are the same picture.
TEST_F(SmileyFontTest, EachGlyphLetterIsAFaceOfItsOwn) {
  ASSERT_TRUE(SetCurrentDirectoryA(ProgramFolder().c_str()));
  AddSmileyFont();
  ASSERT_TRUE(SmileyFontInstalled());
  std::string used;
  std::vector<std::vector<DWORD>> faces;
  for (char letter = 'J'; letter <= 'Y'; ++letter) {
    SCOPED_TRACE(std::string(1, letter));
    faces.push_back(GlyphPicture("Corvelle", true, letter, &used));
    EXPECT_EQ(used, "Corvelle");
    Ink ink = InkOf(faces.back(), 64, 64);
    ASSERT_GT(ink.Height(), 20) << "nothing drawn";
    EXPECT_NEAR(double(ink.Width()) / ink.Height(), 1.0, 0.15) << ink.Width() << "x" << ink.Height();
    for (size_t other = 0; other + 1 < faces.size(); ++other)
      EXPECT_NE(faces[other], faces.back()) << "the same picture as " << char('J' + other);
  }
  std::vector<DWORD> letter = GlyphPicture("Tahoma", false, 'J', &used);
  Ink ink = InkOf(letter, 64, 64);
  EXPECT_LT(double(ink.Width()) / ink.Height(), 0.8) << "a letter J, for comparison";
  RemoveSmileyFont();
  EXPECT_FALSE(SmileyFontInstalled());
}

}  // namespace
