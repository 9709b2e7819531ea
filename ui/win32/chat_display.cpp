/*
 * Puts a read-only edit or RichEdit control behind the Display interface. Writers on any thread
 * hand lines to DisplayPacing, which calls back through PacedControl: it posts the registered
 * private message to wake or drain on the control's thread, runs a timer for ticks, calls Apply to
 * insert runs and trim whole chat lines, and calls Repaint to scroll and redraw. DisplayProc is
 * installed as a subclass holding a heap-allocated shared pointer. It routes those messages and
 * the control's mouse, keyboard, focus and scroll input to the ControlDisplay, and releases the
 * pointer at WM_NCDESTROY. Creation registers each display under both the control and its parent.
 */
#include "ui/win32/chat_display.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_recognisers.h"
#include "core/display_rtf.h"
#include "core/display_styles.h"
#include "core/status_line.h"
#include "net/connection_slots.h"
#include "platform/ask.h"
#include "ui/app_messages.h"
#include "ui/display_pacing.h"
#include "ui/win32/display_picture.h"
#include "ui/win32/display_library_win32.h"

namespace {

// Subclass ids and timer ids are separate spaces, so one value serves both.
constexpr UINT_PTR kSubclassId = 0xC7D1;
constexpr UINT_PTR kTickTimer = 0xC7D1;
// The number of characters read on each side of the mouse's position when looking for a link: at
// index 1000, the text 744..1256 is scanned.
constexpr LONG kLinkWindow = 256;

// The private message of the display's own requests, by the first parameter.
enum DisplayRequest : WPARAM { kWake, kClear, kScroll, kDrain };
// Registered once per process through a function-local static; every display shares this one
// message number and tells its requests apart by wParam.
UINT WriteLineMessage() {
  static const UINT message = RegisterWindowMessageA("CorvelleDisplayLine");
  return message;
}

bool IsContrastDisplay(int id) { return id == kMainDisplayId || id == 1021 || id == 1022 || id == 1027; }

// ---- Streaming ----

struct StreamState {
  std::string data;
  size_t position = 0;
};

// Appends each chunk the control writes out; returning 0 lets the stream go on.
DWORD CALLBACK StreamOutCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* state = reinterpret_cast<StreamState*>(cookie);
  state->data.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(count));
  *done = count;
  return 0;
}

// Hands out at most `count` bytes from `position`; once all data has gone it reports 0 bytes,
// which ends the control's read.
DWORD CALLBACK StreamInCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* state = reinterpret_cast<StreamState*>(cookie);
  size_t n = std::min(static_cast<size_t>(count), state->data.size() - state->position);
  std::copy_n(state->data.data() + state->position, n, buffer);
  state->position += n;
  *done = static_cast<LONG>(n);
  return 0;
}

class ControlDisplay : public Display, private PacedControl {
 public:
  // The pacing gets this object as its PacedControl, plus a flag that is true for every kind but
  // PlainEdit.
  ControlDisplay(HWND control, DisplayKind kind, int id)
      : control_(control), kind_(kind), id_(id), pacing_(*this, kind != DisplayKind::PlainEdit) {}

  // ---- Display (any thread) ----
  void Write(const DisplayLine& line) override { pacing_.Write(line); }
  int LineCount() override { return pacing_.LineCount(); }
  void Clear() override {
    HWND control = control_;
    if (!control) return;
    // From another thread the clear is sent to the control's thread and waits there; DisplayProc
    // then calls Clear again, which takes the branch below.
    if (!OnOwnThread(control)) {
      SendMessageA(control, WriteLineMessage(), kClear, 0);
      return;
    }
    // The line ends and base_ are reset together with the text, since trimming measures from them;
    // the pacing is then told that the display changed.
    SetWindowTextA(control, "");
    ForgetUndo();
    ResetLines();
    pacing_.MarkChanged();
  }
  void ScrollToEnd() override {
    // Only posted: DisplayProc acts on it only while the display is following.
    if (HWND control = control_) PostMessageA(control, WriteLineMessage(), kScroll, 0);
  }
  void BeginBatch() override { pacing_.BeginBatch(); }
  void EndBatch() override { pacing_.EndBatch(); }
  std::string Content(bool rtf) override;
  void SetBackground(uint32_t colour) override {
    Display::SetBackground(colour);
    // Only the rich kinds get the colour, with its top byte masked off; a plain edit keeps the
    // value only in the base record.
    if (HWND control = control_; control && kind_ != DisplayKind::PlainEdit)
      SendMessageA(control, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(colour & 0xFFFFFF));
  }

  // ---- The control's side (user-interface thread) ----
  HWND Control() const { return control_; }
  DisplayKind Kind() const { return kind_; }
  DisplayPacing& Pacing() { return pacing_; }
  void Pause(bool focused);
  bool OnChar(WPARAM key);
  bool OnSetCursor();
  void OnClick(LPARAM position);
  void SetInputLine(HWND input) { inputLine_ = input; }
  void OnUserScroll();
  void ScrollEnd();
  // Focus pauses every display; otherwise, displays other than the main one always follow, and the
  // main one follows the Scroll option.
  bool Following() const {
    if (pauseCount_ > 0) return false;
    return !Traits().mainDisplay || !AppRecordExists() || App().options.Scroll != 0;
  }
  // Detaching the pacing first stops further callbacks; nulling control_ turns later calls from
  // other threads into no-ops.
  void Destroyed() {
    pacing_.Detach();
    control_ = nullptr;
    ForgetDisplay(this);
  }
  // Display::Traits is not const, hence the cast; CreateDisplayOfKind fills the traits in.
  DisplayTraits& Traits() const { return const_cast<ControlDisplay*>(this)->Display::Traits(); }

 private:
  // ---- PacedControl ----
  bool IsOwnThread() override {
    HWND control = control_;
    return control && OnOwnThread(control);
  }
  bool PostWake() override { return PostRequest(kWake); }
  bool PostDrain() override { return PostRequest(kDrain); }
  bool StillThere() override {
    HWND control = control_;
    return control && IsWindow(control);
  }
  // Painting stays off until Repaint is called with resumePainting.
  void HoldPainting() override { SendMessageA(control_, WM_SETREDRAW, FALSE, 0); }
  bool StartTicks() override { return SetTimer(control_, kTickTimer, DisplayPacing::kTickMs, nullptr) != 0; }
  void StopTicks() override { KillTimer(control_, kTickTimer); }
  void Apply(const std::vector<DisplayRun>& runs, int removeLines) override;
  double Repaint(bool resumePainting) override;
  // The high word lists the kinds of input message now in the queue, so any non-zero value means
  // input is waiting.
  bool InputWaiting() override { return HIWORD(GetQueueStatus(QS_INPUT)) != 0; }

  static bool OnOwnThread(HWND control) { return GetWindowThreadProcessId(control, nullptr) == GetCurrentThreadId(); }
  // Posts (never sends) one of the display's own requests; a control that is
  // gone takes none.
  bool PostRequest(DisplayRequest request) {
    HWND control = control_;
    return control && PostMessageA(control, WriteLineMessage(), request, 0);
  }
  bool Rich() const { return kind_ != DisplayKind::PlainEdit; }
  LONG TextLength() const;
  std::string TextRange(LONG from, LONG to) const;
  void MoveCaretToEnd();
  void InsertText(const DisplayRun& run);
  void InsertRich(const std::vector<DisplayRun>& runs);
  void InsertPicture(int index);
  void RemoveLines(int count);
  // A read-only display keeps no undo history: what was trimmed or cleared
  // is gone, and its memory with it.
  void ForgetUndo() { SendMessageA(control_, EM_EMPTYUNDOBUFFER, 0, 0); }
  // Positions start again from 0 once the control is empty.
  void ResetLines() {
    pacing_.Reset();
    lineEnds_.clear();
    base_ = 0;
  }
  bool LinkUnder(POINT point, LinkRange* link) const;
  // Sends the parent the link notification when a link lies under `position`.
  void NotifyLinkClick(LPARAM position);

  // Atomic because other threads read it while Destroyed nulls it on the control's thread.
  std::atomic<HWND> control_;
  DisplayKind kind_;
  int id_;
  DisplayPacing pacing_;
  // The control's thread only.
  std::deque<LONG> lineEnds_;  // end of each chat line, minus base_
  LONG base_ = 0;              // characters trimmed from the top so far
  bool scrollingOurselves_ = false;
  int pauseCount_ = 0;
  HWND inputLine_ = nullptr;  // where the focus-back flag sends the focus
};

LONG ControlDisplay::TextLength() const {
  if (!Rich()) return GetWindowTextLengthW(control_);
  // Counts characters rather than bytes, matching the positions the selection messages use.
  GETTEXTLENGTHEX query{GTL_NUMCHARS, 1200};
  return static_cast<LONG>(SendMessageA(control_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
}

std::string ControlDisplay::TextRange(LONG from, LONG to) const {
  if (to <= from) return {};
  if (!Rich()) {
    int length = GetWindowTextLengthA(control_);
    // The plain control is read whole and the range cut from it, clamped to the text's length; a
    // start at or past the end gives an empty string.
    std::string all(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control_, all.data(), length + 1);
    all.resize(static_cast<size_t>(length));
    return from < length ? all.substr(static_cast<size_t>(from), static_cast<size_t>(std::min<LONG>(to, length) - from))
                         : std::string();
  }
  // Two bytes per character plus room for the terminator covers a double-byte code page; the
  // buffer is shrunk to the count the control reports it copied.
  std::string text(static_cast<size_t>(to - from) * 2 + 2, '\0');
  TEXTRANGEA range{{from, to}, text.data()};
  LRESULT n = SendMessageA(control_, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  text.resize(static_cast<size_t>(std::max<LRESULT>(0, n)));
  return text;
}

// The caret to the end of the text.
void ControlDisplay::MoveCaretToEnd() {
  LONG end = TextLength();
  SendMessageA(control_, EM_SETSEL, end, end);
}

// The program's code page when one is set, else the system's ANSI code page.
unsigned DisplayCodePage() { return AppRecordExists() && App().codePage ? App().codePage.load() : GetACP(); }

// A rich display takes a whole line as one piece of RTF that we write
// ourselves (every byte of the text escaped): one insertion however many
// formats the line has, since each insertion is what costs. The ends of the
// chat lines are counted from the text. A link's protected mark travels in
// the RTF and stays where the control's reader keeps it (Windows'; Wine's drops
// it); nothing reads it back: the link under the mouse is found from the text,
// so the mark is never set link by link.
void ControlDisplay::InsertRich(const std::vector<DisplayRun>& runs) {
  MoveCaretToEnd();
  LONG at = TextLength();
  StreamState state;
  state.data = RunsToRtf(runs, DisplayCodePage());
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&state), 0, StreamInCallback};
  SendMessageA(control_, EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
  // RichEdit1 counts a CRLF break as two characters and later kinds as one; a lone LF counts as
  // one everywhere.
  LONG lineBreak = kind_ == DisplayKind::RichEdit1 ? 2 : 1;
  UINT codePage = DisplayCodePage();
  size_t recorded = lineEnds_.size();
  for (const DisplayRun& run : runs) {
    const std::string& text = run.text;
    size_t start = 0;
    while (start < text.size()) {
      size_t lf = text.find('\n', start);
      size_t end = lf == std::string::npos ? text.size() : lf;
      bool crlf = lf != std::string::npos && end > start && text[end - 1] == '\r';
      size_t bytes = end - start - (crlf ? 1 : 0);
      if (bytes)
        at += MultiByteToWideChar(codePage, 0, text.data() + start, static_cast<int>(bytes), nullptr, 0);
      if (lf == std::string::npos) break;
      at += crlf ? lineBreak : 1;
      lineEnds_.push_back(at + base_);
      start = lf + 1;
    }
  }
  // Should the control have counted otherwise, the text's own end wins.
  if (lineEnds_.size() > recorded && !runs.empty() && !runs.back().text.empty() && runs.back().text.back() == '\n')
    lineEnds_.back() = TextLength() + base_;
}

// A smiley picture goes in at the end through the main window (application
// message 18), or directly when there is none.
void ControlDisplay::InsertPicture(int index) {
  // When there is no bitmap for the index, nothing is inserted.
  HBITMAP bitmap = SmileyPicture(index);
  if (!bitmap) return;
  MoveCaretToEnd();
  HWND main = AppRecordExists() ? static_cast<HWND>(App().mainWindow.load()) : nullptr;
  // SendMessage waits, so the picture is in place before the next text goes in after it.
  if (main && IsWindow(main))
    SendMessageA(main, AppMessageNumber(kAppInsertPicture), reinterpret_cast<WPARAM>(control_.load()),
                 reinterpret_cast<LPARAM>(bitmap));
  else
    InsertDisplayPicture(control_, bitmap);
}

void ControlDisplay::InsertText(const DisplayRun& run) {
  // Each chat line's end is noted, so trimming can cut whole chat lines
  // however the control wraps them. A zero byte would end the insertion early.
  size_t start = 0;
  const std::string& text = run.text;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // Pieces end just after each '\n', so "a\nb" goes in as "a\n", whose end is recorded, and then
    // "b", which stays open until a later newline.
    end = end == std::string::npos ? text.size() : end + 1;
    std::string piece = text.substr(start, end - start);
    piece.erase(std::remove(piece.begin(), piece.end(), '\0'), piece.end());
    MoveCaretToEnd();
    SendMessageA(control_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
    if (text[end - 1] == '\n') lineEnds_.push_back(TextLength() + base_);
    start = end;
  }
}

void ControlDisplay::RemoveLines(int count) {
  LONG cut;
  // Asking for no more lines than were recorded cuts through the end of the count-th line; asking
  // for more cuts all the text. Apply passes at least 1, since count - 1 indexes the deque.
  if (static_cast<size_t>(count) <= lineEnds_.size()) {
    cut = lineEnds_[static_cast<size_t>(count) - 1] - base_;
    lineEnds_.erase(lineEnds_.begin(), lineEnds_.begin() + count);
  } else {
    cut = TextLength();
    lineEnds_.clear();
  }
  // Nothing is cut from an empty control, and base_ grows by exactly what was removed.
  if (cut <= 0) return;
  SendMessageA(control_, EM_SETSEL, 0, cut);
  SendMessageA(control_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
  base_ += cut;
}

void ControlDisplay::Apply(const std::vector<DisplayRun>& runs, int removeLines) {
  HWND control = control_;
  CHARRANGE selection{};
  SendMessageA(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  LONG before = TextLength();
  // A caret placed before the end counts as a selection too, because inserting moves the caret to
  // the end and it must be put back.
  bool userSelection = selection.cpMin != selection.cpMax || selection.cpMin < before;
  // When not following, the scroll position is kept: a rich control keeps it as a pixel point, a
  // plain edit as its first visible line.
  bool keepView = !Following();
  POINT scroll{};
  int firstLine = 0;
  if (keepView) {
    if (Rich())
      SendMessageA(control, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    else
      firstLine = static_cast<int>(SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0));
  }
  if (Rich()) {
    auto from = runs.begin();
    // Text between pictures goes in as one RTF insertion per group, with each picture on its own;
    // a picture index below 0 marks a text run.
    for (auto it = runs.begin(); it != runs.end(); ++it) {
      if (it->picture < 0) continue;
      if (from != it) InsertRich(std::vector<DisplayRun>(from, it));
      InsertPicture(it->picture);
      from = it + 1;
    }
    if (from != runs.end()) InsertRich(std::vector<DisplayRun>(from, runs.end()));
  } else {
    for (const DisplayRun& run : runs) InsertText(run);
  }
  LONG trimmed = base_;
  if (removeLines > 0) RemoveLines(removeLines);
  ForgetUndo();
  trimmed = base_ - trimmed;
  if (userSelection) {
    // Positions shift back by what was trimmed, clipped at 0. Example: 300..310 with 120
    // characters trimmed becomes 180..190.
    CHARRANGE kept{std::max<LONG>(0, selection.cpMin - trimmed), std::max<LONG>(0, selection.cpMax - trimmed)};
    SendMessageA(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  }
  if (keepView) {
    if (Rich()) {
      SendMessageA(control, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    } else {
      int now = static_cast<int>(SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0));
      // The plain edit scrolls by the difference in lines, since it has no pixel position to
      // restore.
      SendMessageA(control, EM_LINESCROLL, 0, firstLine - now);
    }
  }
}

void ControlDisplay::ScrollEnd() {
  // Marks the scroll as the program's own, so OnUserScroll leaves the Scroll option alone.
  scrollingOurselves_ = true;
  SendMessageA(control_, WM_VSCROLL, SB_BOTTOM, 0);
  scrollingOurselves_ = false;
}

double ControlDisplay::Repaint(bool resumePainting) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (Following()) ScrollEnd();
  if (resumePainting) SendMessageA(control_, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(control_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  QueryPerformanceCounter(&end);
  // Returns the elapsed milliseconds: counter ticks times 1000, divided by the counter's
  // frequency.
  return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void ControlDisplay::Pause(bool focused) {
  if (focused) {
    ++pauseCount_;
    ShowStatus("Paused for Screen Editing");
    return;
  }
  // Each focus loss undoes one focus gain, and the count never goes below 0.
  pauseCount_ = std::max(0, pauseCount_ - 1);
  if (pauseCount_ == 0 && Following()) pacing_.MarkChanged();  // catch up with the end on the next tick
}

bool ControlDisplay::OnChar(WPARAM key) {
  // Only the rich main display zooms. The zoom is a numerator over kZoomDenominator, kept in the
  // options and clamped to kZoomMin..kZoomMax; '=' returns it to 1:1.
  if (!Traits().mainDisplay || !AppRecordExists() || !Rich()) return false;
  int32_t zoom = App().options.Zoom;
  if (key == '+')
    zoom = std::min(zoom + 1, kZoomMax);
  else if (key == '-')
    zoom = std::max(zoom - 1, kZoomMin);
  else if (key == '=')
    zoom = kZoomDenominator;
  else
    return false;
  App().options.Zoom = zoom;
  SendMessageA(control_, EM_SETZOOM, static_cast<WPARAM>(zoom), kZoomDenominator);
  return true;
}

bool ControlDisplay::LinkUnder(POINT point, LinkRange* link) const {
  // Links are looked for only while the Links style is shown.
  if (!StyleShown(LineStyle::Links)) return false;
  LONG index;
  if (Rich()) {
    POINTL p{point.x, point.y};
    index = static_cast<LONG>(SendMessageA(control_, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p)));
  } else {
    // The plain edit returns the character index in the low word of its result.
    index = LOWORD(SendMessageA(control_, EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
  }
  LONG total = TextLength();
  if (index < 0 || index >= total) return false;
  LONG from = std::max<LONG>(0, index - kLinkWindow), to = std::min<LONG>(total, index + kLinkWindow);
  std::string text = TextRange(from, to);
  if (!LinkAt(text, static_cast<size_t>(index - from), link)) return false;
  // The range found in the window is moved back to control positions: a window starting at 744
  // with a link at 250..270 gives 994..1014.
  link->start += static_cast<size_t>(from);
  link->end += static_cast<size_t>(from);
  return true;
}

bool ControlDisplay::OnSetCursor() {
  POINT point;
  GetCursorPos(&point);
  ScreenToClient(control_, &point);
  LinkRange link;
  if (!LinkUnder(point, &link)) return false;
  bool pressed = GetKeyState(VK_LBUTTON) < 0;
  HCURSOR cursor = nullptr;
  if (AppRecordExists()) cursor = static_cast<HCURSOR>(App().cursors[pressed ? 1 : 0]);
  // Uses the program's cursors, index 1 while the left button is down and 0 otherwise, or the
  // system hand when none is loaded.
  SetCursor(cursor ? cursor : LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
  return true;
}

// A click on a link tells the parent; then a pending focus-back flag is taken
// and, unless the user was selecting text, sends the focus to the input line.
void ControlDisplay::OnClick(LPARAM position) {
  CHARRANGE selection{};
  SendMessageA(control_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  // A selection of four or more characters counts as selecting; then no link is followed and the
  // focus stays where it is.
  bool selecting = selection.cpMax - selection.cpMin >= 4;
  if (!selecting) NotifyLinkClick(position);
  // The slot is swapped for 0, so a focus-back request acts once; a missing slot counts as no
  // request.
  bool focusBack = ExchangeWindowSlot(GetParent(control_), kSlotFocusBack, 0).value_or(0) != 0;
  if (focusBack && !selecting && inputLine_ && IsWindow(inputLine_)) SetFocus(inputLine_);
}

void ControlDisplay::NotifyLinkClick(LPARAM position) {
  // Cast through short so that coordinates left of or above the control stay negative.
  POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  LinkRange link;
  if (!LinkUnder(point, &link)) return;
  // An EN_LINK notice of the kind a RichEdit control raises, sent to the parent as for a button
  // release over the link's range.
  ENLINK notice{};
  notice.nmhdr.hwndFrom = control_;
  notice.nmhdr.idFrom = static_cast<UINT_PTR>(id_);
  notice.nmhdr.code = EN_LINK;
  notice.msg = WM_LBUTTONUP;
  notice.lParam = position;
  notice.chrg.cpMin = static_cast<LONG>(link.start);
  notice.chrg.cpMax = static_cast<LONG>(link.end);
  SendMessageA(GetParent(control_), WM_NOTIFY, static_cast<WPARAM>(id_), reinterpret_cast<LPARAM>(&notice));
}

void ControlDisplay::OnUserScroll() {
  if (scrollingOurselves_ || !Traits().mainDisplay || !AppRecordExists()) return;
  if (GetKeyState(VK_SCROLL) & 1) return;  // Scroll Lock keeps the setting
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(control_, SB_VERT, &info)) return;
  // The page counts as at least 1. Example: with nMax 999, page 100 and nPos 900, 1000 >= 999, so
  // the user is at the end and following resumes.
  bool atEnd = info.nPos + static_cast<int>(std::max<UINT>(info.nPage, 1)) >= info.nMax;
  App().options.Scroll = atEnd ? 1 : 0;
}

std::string ControlDisplay::Content(bool rtf) {
  HWND control = control_;
  if (!control) return {};
  if (!OnOwnThread(control)) return {};  // the control streams on its own thread only
  // Pending lines are written first, so the content includes them.
  pacing_.Flush();
  if (!Rich()) {
    int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
  }
  StreamState state;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&state), 0, StreamOutCallback};
  SendMessageA(control, EM_STREAMOUT, rtf ? SF_RTFNOOBJS : SF_TEXT, reinterpret_cast<LPARAM>(&stream));
  return state.data;
}

// ---- The control's procedure ----

using Holder = std::shared_ptr<ControlDisplay>;

LRESULT CALLBACK DisplayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  // data is the Holder allocated in CreateDisplayOfKind; it lives until WM_NCDESTROY deletes it.
  ControlDisplay& display = **reinterpret_cast<Holder*>(data);
  if (message == WriteLineMessage()) {
    if (wParam == kWake)
      display.Pacing().OnWake();
    else if (wParam == kDrain)
      display.Pacing().OnDrainRequest();
    else if (wParam == kClear)
      display.Clear();
    else if (wParam == kScroll && display.Following())
      display.Pacing().Paint(DisplayPacing::Trim::None);
    return 1;
  }
  switch (message) {
    case WM_TIMER:
      if (wParam == kTickTimer) {
        display.Pacing().OnTick();
        return 0;
      }
      break;
    case WM_SETFOCUS:
      display.Pause(true);
      break;
    case WM_KILLFOCUS:
      display.Pause(false);
      break;
    case WM_CHAR:
      if (display.OnChar(wParam)) return 0;
      break;
    case WM_KEYDOWN:
      // Escape in the main display goes to the parent window, posted rather than handled here.
      if (wParam == VK_ESCAPE && display.Traits().mainDisplay) {
        PostMessageA(GetParent(window), WM_KEYDOWN, VK_ESCAPE, lParam);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (display.OnSetCursor()) return TRUE;
      break;
    case WM_LBUTTONUP: {
      // Default handling runs first, so the selection OnClick reads already includes this click.
      LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      display.OnClick(lParam);
      return result;
    }
    case WM_VSCROLL:
    case WM_MOUSEWHEEL: {
      // Runs after the control has scrolled, so OnUserScroll reads the new position.
      LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      display.OnUserScroll();
      return result;
    }
    case WM_NCDESTROY: {
      // The subclass is removed and the display detached before the holder's reference is
      // released.
      RemoveWindowSubclass(window, DisplayProc, kSubclassId);
      display.Destroyed();
      delete reinterpret_cast<Holder*>(data);
      return DefSubclassProc(window, message, wParam, lParam);
    }
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

ControlDisplay* DisplayOf(HWND control) {
  std::shared_ptr<Display> display = FindDisplay(control);
  auto* own = dynamic_cast<ControlDisplay*>(display.get());
  // The parent is registered too and maps to the same display, so a handle that is not the
  // display's own control gets nullptr.
  return own && own->Control() == control ? own : nullptr;
}

HWND CreateControl(HWND parent, int id, DWORD extendedStyle, DisplayKind kind) {
  // Every display gets a vertical scroll bar except the main one while ShowVBar is off; only
  // RichEdit2 gets a selection bar.
  bool vbar = id != kMainDisplayId || !AppRecordExists() || App().options.ShowVBar != 0;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL |
                (vbar ? WS_VSCROLL : 0);
  if (kind == DisplayKind::RichEdit2) style |= ES_SELECTIONBAR;
  return CreateWindowExA(extendedStyle, DisplayClassName(kind), "", style, 0, 0, 100, 100, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

HWND CreateDisplayOfKind(HWND parent, int id, DWORD extendedStyle, COLORREF background, DisplayKind kind) {
  HWND control = CreateControl(parent, id, extendedStyle, kind);
  if (!control) return nullptr;
  auto display = std::make_shared<ControlDisplay>(control, kind, id);
  DisplayTraits& traits = display->Traits();
  traits.plainEdit = kind == DisplayKind::PlainEdit;
  traits.mainDisplay = id == kMainDisplayId;
  traits.contrast = IsContrastDisplay(id);
  traits.permissions = 255;
  std::shared_ptr<const StyleScheme> styles = CurrentStyles();
  // Both kinds get a text limit of 0x7FFFFFFF, each through its own message.
  if (kind == DisplayKind::PlainEdit) {
    SendMessageA(control, EM_SETLIMITTEXT, 0x7FFFFFFF, 0);
  } else {
    SendMessageA(control, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    // One undo step, forgotten after every change (ForgetUndo): a limit of 0
    // makes Wine's control keep about 300 bytes for every line it ever
    // removed, which no trimming gives back.
    SendMessageA(control, EM_SETUNDOLIMIT, 1, 0);
    // A textWrap of 0 turns word wrap off (a null device with a line width of 1).
    if (styles->textWrap == 0) SendMessageA(control, EM_SETTARGETDEVICE, 0, 1);
    if (id == kMainDisplayId && AppRecordExists() && App().options.Zoom != kZoomDenominator)
      SendMessageA(control, EM_SETZOOM, static_cast<WPARAM>(App().options.Zoom), kZoomDenominator);
  }
  // A background of -1 asks for the default: the style scheme's background for the main display,
  // white for the others.
  if (background == static_cast<COLORREF>(-1)) background = id == kMainDisplayId ? styles->background : 0xFFFFFF;
  display->SetBackground(background);
  SetWindowSubclass(control, DisplayProc, kSubclassId, reinterpret_cast<DWORD_PTR>(new Holder(display)));
  RegisterDisplay(control, display);
  // Registered under the parent as well, and DisplayOf turns that handle away.
  RegisterDisplay(parent, display);
  return control;
}

HWND CreateDisplay(HWND parent, int id, DWORD extendedStyle, COLORREF background) {
  return CreateDisplayFrom(parent, id, extendedStyle, background, CurrentDisplayKind());
}

HWND CreateDisplayFrom(HWND parent, int id, DWORD extendedStyle, COLORREF background, DisplayKind kind) {
  // OK retries the same kind. Cancel returns nullptr, except for a rich main display, which
  // retries as a plain edit and asks again if that fails.
  for (;;) {
    if (HWND control = CreateDisplayOfKind(parent, id, extendedStyle, background, kind)) return control;
    platform::Answer answer = platform::Ask("The RichEdit window could not be created.", "Window Creation Failed",
                                            platform::kAskOkCancel | platform::kAskIconError);
    if (answer == platform::Answer::Ok) continue;  // try again
    if (id != kMainDisplayId || kind == DisplayKind::PlainEdit) return nullptr;
    kind = DisplayKind::PlainEdit;
  }
}

DisplayKind DisplayKindOf(HWND control) {
  ControlDisplay* display = DisplayOf(control);
  return display ? display->Kind() : DisplayKind::PlainEdit;
}

void ScrollDisplayToEnd(HWND control) {
  if (ControlDisplay* display = DisplayOf(control); display && display->Following()) display->ScrollEnd();
}

void ResumeDisplay(HWND control) {
  // Paints only a following display; FlushDisplay paints in any case.
  if (ControlDisplay* display = DisplayOf(control); display && display->Following()) display->Pacing().Paint();
}

void FlushDisplay(HWND control) {
  if (ControlDisplay* display = DisplayOf(control)) display->Pacing().Paint();
}

void ClearDisplay(HWND control) {
  if (ControlDisplay* display = DisplayOf(control)) display->Clear();
}

void SetDisplayInputLine(HWND control, HWND input) {
  if (ControlDisplay* display = DisplayOf(control)) display->SetInputLine(input);
}

// Dispatches, without waiting, every queued message for `window` and its child windows.
void PumpMessages(HWND window) {
  MSG msg;
  while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
