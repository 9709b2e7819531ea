// The main window's input line: Enter composes the line with the tool bar's
// buttons and sends it to the room, the drop-down keeps the input history,
// and names complete as the user types.
#include <windows.h>

#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/connection_slots.h"
#include "protocol/window_events.h"
#include "session/win32/name_completion_box.h"
#include "session/win32/user_list_control.h"
#include "ui/chat_control.h"
#include "ui/main_timers.h"
#include "ui/room_line.h"
#include "ui/typed_line.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/resource.h"

namespace {

bool Pressed(HWND window, int id) { return IsDlgButtonChecked(window, id) == BST_CHECKED; }

TypedLineButtons ButtonsOf(HWND window) {
  TypedLineButtons b;
  b.think = Pressed(window, IDC_THINK);
  b.emote = Pressed(window, IDC_EMOTE);
  b.bold = Pressed(window, IDC_BOLD);
  b.italic = Pressed(window, IDC_ITALIC);
  b.underline = Pressed(window, IDC_UNDERLINE);
  b.colour = Pressed(window, IDC_COLOR);
  b.fade = Pressed(window, IDC_FADE);
  LRESULT index = SendDlgItemMessageA(window, IDC_COLOUR_LIST, CB_GETCURSEL, 0, 0);
  b.colourIndex = index > 0 ? static_cast<int>(index) : 0;
  return b;
}

std::string ComboItem(HWND combo, int index) {
  LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void AddToHistory(MainWindowState& s, const std::string& line) {
  if (!App().options.History) return;
  HWND input = GetDlgItem(s.window, IDC_INPUT_LINE);
  if (!HistoryTakes(ComboItem(input, 0), line)) return;
  SendMessageA(input, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  while (SendMessageA(input, CB_GETCOUNT, 0, 0) > kInputHistoryDepth)
    SendMessageA(input, CB_DELETESTRING, kInputHistoryDepth, 0);
}

// Sends the composed line; false when the send failed (the connection is
// then closed).
bool SendComposed(MainWindowState& s, LineKind kind, const std::string& line) {
  int sent = 0;
  OnWindowConnection(s.window, [&](ChatConnection& connection) {
    sent = SendRoomLine(connection, kind, CurrentRoom(), ChatName(), line);
  });
  if (sent) return true;
  ChatPrint(s.window, LineStyle::Error, std::string(kSendErrorLine) + "\r\n");
  StopChat(s.window, [&s] { SetTimer(s.window, kTimerSocketClose, kSocketClosePeriodMs, nullptr); });
  return false;
}

}  // namespace

bool SubmitTypedLine(MainWindowState& s, const std::string& text) {
  if (text.empty()) return false;
  if (RunFilterCommand(s, text)) {
    AddToHistory(s, text);
    return true;
  }
  if (IsCommandLine(text)) {
    ChatPrint(s.window, LineStyle::Error, CommandsNotAvailableLine(text) + "\r\n");
    AddToHistory(s, text);
    return true;
  }
  const TypedLineButtons buttons = ButtonsOf(s.window);
  const LineKind kind = KindOf(buttons);
  const std::string preface = App().options.Preface ? SelectedUserName(s.userList) : std::string();
  // The "Color" button's custom colour is kept beside the buttons' states as
  // [ColorButtons] Custom (0x00BBGGRR).
  ComposeContext context = ComposeContextFor(
      buttons, static_cast<uint32_t>(App().options.Style.load()),
      static_cast<uint32_t>(ReadIniInt("ColorButtons", "Custom", 0)), preface);
  context.anonymous = s.graph->modes.anonymous.load();
  context.expandMacros = s.graph->Macros();
  context.blender = &s.graph->blend;
  std::optional<std::string> line = ComposeOutgoingLine(text, kind, kComposeExpandMacros | kComposeClearInput, context);
  if (!line) {
    MessageBeep(MB_OK);
    return false;
  }
  if (WindowSocket(s.window) == platform::kNoSocket) {
    ShowUnsentLine(s.window, kind, *line);
    MessageBeep(MB_OK);
    return false;
  }
  if (!SendComposed(s, kind, *line)) {
    MessageBeep(MB_OK);
    return false;
  }
  AddToHistory(s, text);
  return true;
}

std::string InputLineText(MainWindowState& s) {
  HWND input = GetDlgItem(s.window, IDC_INPUT_LINE);
  int length = GetWindowTextLengthA(input);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(input, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

void OnInputLineEnter(MainWindowState& s) {
  if (SubmitTypedLine(s, InputLineText(s))) SetDlgItemTextA(s.window, IDC_INPUT_LINE, "");
}

void AttachInputLineCompletion(MainWindowState& s) {
  AttachNameCompletion(GetDlgItem(s.window, IDC_INPUT_LINE), &s.names, true);
}
