#pragma once
// Message boxes and questions. Every box the portable code shows goes through
// Ask(): on Windows it is the program's message box; tests install a scripted
// answerer (SetAnswerer) that also records each question.
#include <functional>
#include <string>

namespace platform {

// Buttons, icon and modality; the values are those of the Windows message box.
enum AskStyle : unsigned {
  kAskOk = 0x0,
  kAskOkCancel = 0x1,
  kAskYesNoCancel = 0x3,
  kAskRetryCancel = 0x5,
  kAskYesNo = 0x4,
  kAskIconError = 0x10,
  kAskIconQuestion = 0x20,
  kAskIconWarning = 0x30,
  kAskIconInfo = 0x40,
  kAskSystemModal = 0x1000,
};

enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Question {
  std::string text;
  std::string title;
  unsigned style = kAskOk;
};

// Shows the box and returns the button the user chose. A box that cannot be
// shown answers Cancel (No for a yes/no question without Cancel).
Answer Ask(const std::string& text, const std::string& title, unsigned style = kAskOk);

// Replaces the box with `answerer` (tests); an empty function restores the box.
using Answerer = std::function<Answer(const Question&)>;
void SetAnswerer(Answerer answerer);

// The window that owns the program's boxes (nullptr: none).
void SetAskOwner(void* window);

}  // namespace platform
