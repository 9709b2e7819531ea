/*
 * Paints one user-list row with GDI. PaintUserRow fills the background, then draws either the
 * web-server icon or the client bars in the left strip, then the status icon, the name with an
 * ellipsis when too long, and the optional strike lines. The caller passes in the text and
 * background pair, which ChooseRowColours picks. Each helper that creates a pen selects it, draws,
 * restores the old object and deletes the pen. The DC is left with a transparent background mode,
 * the row's text colour and a changed DC brush colour.
 */
#include "session/win32/user_row_paint.h"

namespace {

// Offsets from the row's left edge: the bars or web icon sit in the first 14 pixels, the status
// icon's cell starts at 14, and the name starts at 30.
constexpr int kTextLeft = 30;
constexpr int kIconLeft = 14;
constexpr int kIconWidth = 14;
constexpr int kIconHeight = 12;
constexpr int kBarWidth = 4;
// COLORREF is laid out as 0x00BBGGRR, so 0x0000FF is pure red.
constexpr COLORREF kRed = 0x0000FF;

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  RECT r = {left, top, right, bottom};
  PaintBackground(dc, r, colour);
}

// When hollow, the null brush is selected, so only the outline in `edge` is drawn and `fill` has
// no visible effect.
void Ellipse(HDC dc, const RECT& box, COLORREF fill, COLORREF edge, bool hollow) {
  HPEN pen = CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, hollow ? GetStockObject(NULL_BRUSH) : GetStockObject(DC_BRUSH));
  SetDCBrushColor(dc, fill);
  ::Ellipse(dc, box.left, box.top, box.right, box.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int width) {
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The away, idle, spammer and follow icons, drawn as small shapes.
void PaintIcon(HDC dc, const RECT& row, int icon) {
  // Centres the icon vertically and insets it. For a 20-pixel row, top is row.top + 4, and the box
  // spans x 16..26 and y top+1..top+11.
  int top = row.top + (row.bottom - row.top - kIconHeight) / 2;
  RECT box = {row.left + kIconLeft + 2, top + 1, row.left + kIconLeft + kIconWidth - 2, top + kIconHeight - 1};
  // Follow, spammer and idle are tested before the away values, and any value not matched falls
  // through to the last branch.
  if (icon == kIconFollow) {
    POINT arrow[3] = {{box.left, box.top}, {box.right, (box.top + box.bottom) / 2}, {box.left, box.bottom}};
    HGDIOBJ old = SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, 0xC00000);
    // The triangle's outline uses whatever pen the DC currently holds.
    Polygon(dc, arrow, 3);
    SelectObject(dc, old);
  } else if (icon == kIconSpammer) {
    Line(dc, box.left, box.top, box.right, box.bottom, kRed, 2);
    Line(dc, box.left, box.bottom, box.right, box.top, kRed, 2);
  } else if (icon == kIconIdle) {
    Ellipse(dc, box, 0, 0x808080, true);
  } else if (icon == 0) {
    Ellipse(dc, box, 0x00C000, 0x006000, false);  // here
  } else if (icon == kAwayAuto) {
    Ellipse(dc, box, 0xC0C0C0, 0x606060, false);
  } else if (icon == kAwayCustom) {
    Ellipse(dc, box, 0xFF8000, 0x804000, false);
  } else {
    Ellipse(dc, box, 0x00C0FF, 0x006080, false);  // the standard away states
  }
}

// Webcam alone is a 12-pixel block and listing alone a 12-pixel folder. With both, the camera
// takes the first 6 pixels and the folder the next 6.
void PaintWebIcon(HDC dc, const RECT& row, const UserRowLook& look) {
  int top = row.top + (row.bottom - row.top - kIconHeight) / 2;
  int left = row.left + 1;
  constexpr COLORREF kCamera = 0x404040, kFolder = 0x00C8FF;
  if (look.web == WebIcon::Webcam || look.web == WebIcon::WebcamAndListing) {
    int right = look.web == WebIcon::Webcam ? left + 12 : left + 6;
    Fill(dc, left, top + 2, right, top + kIconHeight - 1, kCamera);
  }
  if (look.web == WebIcon::Listing || look.web == WebIcon::WebcamAndListing) {
    int from = look.web == WebIcon::Listing ? left : left + 6;
    Fill(dc, from, top + 3, left + 12, top + kIconHeight - 1, kFolder);
  }
  // Inverts the first 16 pixels over the full row height, including what was just drawn there.
  if (look.passwordBox) PatBlt(dc, row.left, row.top, 16, row.bottom - row.top, DSTINVERT);
}

}  // namespace

// For None, and for any value not listed, the result is 0 (black).
COLORREF BarColour(ClientBar bar) {
  switch (bar) {
    case ClientBar::Cyan: return 0xFFFF00;
    case ClientBar::Purple: return 0x800080;
    case ClientBar::Blue: return 0xFF0000;
    case ClientBar::Orange: return 0x00A5FF;
    case ClientBar::Pink: return 0xC080FF;
    case ClientBar::Gray: return 0x808080;
    case ClientBar::Yellow: return 0x00FFFF;
    case ClientBar::White: return 0xFFFFFF;
    case ClientBar::None: break;
  }
  return 0;
}

// Selection beats highlighting. Otherwise the stored pair is used, with ChooseListColours falling
// back to the given defaults: the highlight defaults, or the system window colours.
RowColours ChooseRowColours(const UserListLook& look, bool highlighted, bool selected) {
  if (selected) return {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};
  ListColours c = highlighted
                      ? ChooseListColours(look.highTextColour, look.highBackColour, kDefaultHighlightColours)
                      : ChooseListColours(look.textColour, look.backColour,
                                          {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)});
  return {c.text, c.background};
}

void PaintBackground(HDC dc, const RECT& rect, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  // Uses the stock DC brush, so no brush has to be created or deleted.
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void PaintUserRow(HDC dc, const RECT& rect, std::string_view name, const UserRowLook& look, RowColours colours) {
  PaintBackground(dc, rect, colours.background);
  // The web icon and the client bars share the left strip, so a row with a web icon shows no bars.
  if (look.web != WebIcon::None) {
    PaintWebIcon(dc, rect, look);
  } else {
    if (look.redBar) Fill(dc, rect.left, rect.top, rect.left + kBarWidth, rect.bottom, kRed);
    if (look.bar != ClientBar::None) {
      // With a red bar, the client bar is drawn from pixel 1 to 5 over the red one (0 to 4),
      // leaving only its first column visible.
      int left = rect.left + (look.redBar ? 1 : 0);
      Fill(dc, left, rect.top, left + kBarWidth, rect.bottom, BarColour(look.bar));
    }
  }
  PaintIcon(dc, rect, look.icon);
  RECT text = rect;
  text.left += kTextLeft;
  // Transparent mode lets the name sit on the background already painted.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colours.text);
  // DT_NOPREFIX keeps an '&' in a name literal instead of underlining the next letter.
  DrawTextA(dc, name.data(), static_cast<int>(name.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (look.struckOut) {
    int height = rect.bottom - rect.top;
    // Slanted lines run every 8 pixels, each rising one row height. The first starts a row height
    // left of the text, so with a 16-pixel row it runs from (14, bottom) to (30, top).
    for (int x = rect.left + kTextLeft - height; x < rect.right; x += 8)
      Line(dc, x, rect.bottom, x + height, rect.top, colours.text, 1);
  }
}
