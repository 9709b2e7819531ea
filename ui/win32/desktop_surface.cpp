/*
 * Supplies the desktop answers a ProgramSurface needs, along with the text question box.
 * AskTextBox builds its dialog in memory and passes a TextQuestion by pointer. TextQuestionProc
 * keeps that pointer in DWLP_USER at WM_INITDIALOG and copies the edit text into it on OK.
 * DesktopSurface hands out references to function-local statics, so every surface shares one
 * clock, one sound sink, one question answerer and one companion finder.
 */
#include "ui/win32/desktop_surface.h"

#include "core/app_record.h"
#include "core/debug_log.h"
#include "core/text_format.h"
#include "core/win32/guarded_procedure.h"
#include "session/webcam_launch.h"
#include "session/win32/dialog_template.h"

namespace {

constexpr int kPromptId = 101;
constexpr int kTextId = 102;
constexpr size_t kMaxAnswer = 511;

struct TextQuestion {
  std::string prompt;
  std::string preset;
  std::string answer;
};

INT_PTR CALLBACK TextQuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Before WM_INITDIALOG the slot holds 0, so question stays null until initialisation stores it.
  auto* question = reinterpret_cast<TextQuestion*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      question = reinterpret_cast<TextQuestion*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SetDlgItemTextA(dialog, kPromptId, question->prompt.c_str());
      SendDlgItemMessageA(dialog, kTextId, EM_LIMITTEXT, kMaxAnswer, 0);
      SetDlgItemTextA(dialog, kTextId, question->preset.c_str());
      return TRUE;
    case WM_COMMAND:
      // The answer is read only on OK, with the same cap as the edit's limit, so Cancel leaves it
      // empty.
      if (LOWORD(wParam) == IDOK) question->answer = DialogItemText(dialog, kTextId, kMaxAnswer);
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      break;
  }
  return FALSE;
}

class DesktopSounds final : public SoundReceiver {
 public:
  void Play(int event) override { DebugLine(kDebugAlways, "SOUND", FormatString("event %d", event)); }
  void Beep() override { MessageBeep(MB_OK); }
};

class DesktopQuestions final : public QuestionAnswerer {
 public:
  platform::Answer Ask(const std::string& text, const std::string& title, unsigned style) override {
    return platform::Ask(text, title, style);
  }
  std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                     const std::string& preset) override {
    // The box is owned by the main window, read from the shared app record at the moment of
    // asking.
    return AskTextBox(static_cast<HWND>(App().mainWindow.load()), prompt, title, preset);
  }
};

class DesktopCompanions final : public CompanionPrograms {
 public:
  bool UploaderRunning(std::string_view chatId) override { return FindUploader(chatId) != nullptr; }
};

}  // namespace

std::optional<std::string> AskTextBox(HWND owner, const std::string& prompt, const std::string& title,
                                      const std::string& preset) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, title, 200, 64);
  dialog.Add("STATIC", "", kPromptId, SS_LEFT, 6, 6, 188, 10)
      .Add("EDIT", "", kTextId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 20, 188, 12)
      .Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 42, 50, 14)
      .Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 144, 42, 50, 14);
  // question lives on this stack frame, and the modal call does not return until the dialog ends,
  // so the pointer stays valid for every message.
  TextQuestion question{prompt, preset, {}};
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner,
                                           GuardedProcedure<TextQuestionProc>, reinterpret_cast<LPARAM>(&question));
  // A dialog that fails to open (-1) is treated like Cancel.
  if (result != IDOK) return std::nullopt;
  return question.answer;
}

ProgramSurface DesktopSurface(HWND window) {
  // These are created on the first call and kept until exit, so the references a surface holds
  // never dangle.
  static PlatformClock clock;
  static DesktopSounds sounds;
  static DesktopQuestions questions;
  static DesktopCompanions companions;
  return ProgramSurface{window, MainIni(), clock, sounds, questions, companions};
}
