/*
 * Turns ChatLine parts into one DisplayLine and writes it. ChatPrintLine reads the settings and
 * style scheme once per line and fills a WriterContext from them and from the display's traits. It
 * then converts each part to the display code page, passes it through WriteStyled, and hands the
 * whole line to the display in one Write. LineKeeper holds the per-display held break and line
 * count that displays apply to each arriving line.
 */
#include "core/display_lines.h"

#include <algorithm>
#include <cstdarg>

#include "core/app_record.h"
#include "core/chars.h"
#include "core/display_styles.h"
#include "core/display_writer.h"
#include "core/shared_settings.h"
#include "core/text_format.h"
#include "platform/codepage.h"

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An empty first name never matches, so with no chat name set no sender is underlined as the user.
bool SameNameNoCase(std::string_view a, std::string_view b) { return !a.empty() && LowerCase(a) == LowerCase(b); }

struct LineSettings {
  bool richText = true, speech = false, trim = false, budUnder = true, selfUnder = true;
  int style = 63, maxLines = 1000, fontMin = 6, fontMax = 30;
  unsigned codePage = 0;
  std::string chatName;
};

LineSettings ReadLineSettings() {
  LineSettings s;
  if (!AppRecordExists()) return s;
  const AppRecord& app = App();
  const Options& o = app.options;
  s.richText = o.RichText != 0;
  s.speech = app.ttsSpeaking != 0;
  s.trim = o.Trim != 0;
  s.budUnder = o.BudUnder != 0;
  s.selfUnder = o.SelfUnder != 0;
  s.style = o.Style;
  // A negative MaxLines becomes 0, which never trims. FontMin is kept within 6..30 and FontMax
  // within FontMin..30, so FontMin 40 and FontMax 10 give 30 and 30.
  s.maxLines = std::max<int>(0, o.MaxLines);
  s.fontMin = std::clamp(static_cast<int>(o.FontMin), 6, 30);
  s.fontMax = std::clamp(static_cast<int>(o.FontMax), s.fontMin, 30);
  s.codePage = app.codePage;
  s.chatName = ChatName();
  return s;
}

CharFormat NameFormat(const StyleScheme& styles, const LineSettings& settings, std::string_view user,
                      const NameLook& look) {
  CharFormat format = styles.Format(LineStyle::Name);
  if ((settings.budUnder && look.buddy) || (settings.selfUnder && SameNameNoCase(user, settings.chatName)))
    format.underline = true;
  // The look's effects are only added; none of the Name style's own effects is switched off.
  format.bold |= look.bold;
  format.italic |= look.italic;
  format.underline |= look.underline;
  format.strikeout |= look.strikeout;
  return format;
}

}  // namespace

LineKeeper::Plan LineKeeper::Prepare(const DisplayLine& line) {
  Plan plan;
  plan.runs = line.runs;
  // The held break joins the front of the first text run and takes its format; before a picture it
  // goes in as a run of its own with the picture's format.
  if (heldBreak_ && !plan.runs.empty()) {
    const CharFormat format = plan.runs.front().format;
    if (plan.runs.front().picture < 0)
      plan.runs.front().text.insert(0, "\r\n");
    else
      plan.runs.insert(plan.runs.begin(), DisplayRun{format, "\r\n", -1});
    heldBreak_ = false;
  }
  if (line.holdFinalBreak && !plan.runs.empty()) {
    DisplayRun& last = plan.runs.back();
    // Only a text run ending in CR LF is held back, and a run left empty is dropped so no empty
    // run reaches the display.
    if (last.picture < 0 && last.text.size() >= 2 && last.text.compare(last.text.size() - 2, 2, "\r\n") == 0) {
      last.text.resize(last.text.size() - 2);
      if (last.text.empty()) plan.runs.pop_back();
      heldBreak_ = true;
    }
  }
  // Counted after the break is moved, so a prepended break counts now and a held one only when it
  // is written.
  for (const DisplayRun& run : plan.runs)
    plan.lineFeeds += static_cast<int>(std::count(run.text.begin(), run.text.end(), '\n'));
  count_ += plan.lineFeeds;
  if (line.maxLines > 0 && count_ > line.maxLines) {
    // With maxLines 1000 and a count of 1003, 1003 - 900 = 103 lines are removed, leaving 900.
    plan.removeFirst = count_ - (line.maxLines - line.maxLines / 10);
    count_ -= plan.removeFirst;
  }
  return plan;
}

void LineKeeper::Clear() {
  heldBreak_ = false;
  count_ = 0;
}

std::string NameColumnText(std::string_view user, std::string_view separator, int align) {
  static const char* const kFormats[] = {"%s%s", "%-32s%s", "%32.32s%s"};
  // The fallback format uses only the user; the separator argument is left unread.
  const char* format = align >= 0 && align <= 2 ? kFormats[align] : "???%s";
  return FormatString(format, std::string(user).c_str(), std::string(separator).c_str());
}

std::string ToDisplayCodePage(std::string_view text, unsigned codePage) {
  // Pure ASCII is returned as it is; a zero code page or a failed conversion keeps the bytes as
  // given.
  if (IsAscii(text)) return std::string(text);
  std::string converted;
  if (codePage && platform::Utf8ToCodePage(text, codePage, &converted)) return converted;
  return std::string(text);
}

ChatLine& ChatLine::Add(LineStyle style, std::string_view text) {
  Part part;
  part.style = style;
  part.text = std::string(text);
  parts_.push_back(std::move(part));
  return *this;
}

ChatLine& ChatLine::Name(std::string_view user, std::string_view separator, const NameLook& look) {
  Part part;
  part.style = LineStyle::Name;
  part.text = std::string(user);
  part.isName = true;
  part.look = look;
  part.separator = std::string(separator);
  parts_.push_back(std::move(part));
  return *this;
}

ChatLine& ChatLine::End() {
  // A line end after a name column, or on a line with no parts, goes on a new Text part, so the
  // name column never carries it.
  if (parts_.empty() || parts_.back().isName) parts_.push_back(Part{});
  parts_.back().lineEnd = true;
  return *this;
}

int ChatPrintLine(platform::Window window, const ChatLine& chatLine) {
  std::shared_ptr<Display> display = FindDisplay(window);
  if (!display) return 0;
  std::shared_ptr<const StyleScheme> styles = CurrentStyles();
  LineSettings settings = ReadLineSettings();
  DisplayTraits& traits = display->Traits();
  bool plain = traits.plainEdit;
  bool main = traits.mainDisplay;

  WriterContext context;
  context.styles = styles.get();
  // Plain edit displays get no escapes, the main display gets [Options] Style, and any other
  // display gets its own permissions.
  context.permissions = plain ? 0 : main ? settings.style : traits.permissions.load();
  context.contrast = traits.contrast;
  context.background = traits.background;
  context.smileys = settings.richText && !plain && styles->Shown(LineStyle::Smiley) && !settings.speech;
  context.ownSmileyFont = std::string_view(styles->Format(LineStyle::Smiley).face) == "Corvelle";
  context.fontMin = settings.fontMin;
  context.fontMax = settings.fontMax;
  context.pictures = &ProgramSmileyPictures();

  DisplayLine line;
  line.holdFinalBreak = main && settings.trim;
  line.maxLines = settings.maxLines;
  int lineFeeds = 0;
  for (const ChatLine::Part& part : chatLine.Parts()) {
    if (part.style == LineStyle::Error && !styles->Shown(LineStyle::Error)) continue;
    if (part.isName) {
      CharFormat base = NameFormat(*styles, settings, part.text, part.look);
      // The column is laid out before conversion, so the 32-wide formats count the bytes of the
      // user as passed in.
      std::string column = ToDisplayCodePage(NameColumnText(part.text, part.separator, styles->align), settings.codePage);
      lineFeeds += WriteStyled(line, context, LineStyle::Name, column, part.lineEnd, &base);
    } else {
      lineFeeds += WriteStyled(line, context, part.style, ToDisplayCodePage(part.text, settings.codePage),
                               part.lineEnd);
    }
  }
  // A line with no runs is never written, so the display's held break and count stay untouched and
  // 0 is returned.
  if (line.Empty()) return 0;
  NeutraliseRichTextHeaders(line.runs);
  display->Write(line);
  return lineFeeds;
}

int ChatPrintLine(platform::Window window, LineStyle style, std::string_view text, bool lineBreakPending) {
  ChatLine line;
  line.Add(style, text);
  if (lineBreakPending) line.End();
  return ChatPrintLine(window, line);
}

void ChatPrint(platform::Window window, LineStyle style, std::string_view text) {
  ChatPrintLine(window, style, text, false);
}

void ChatPrintf(platform::Window window, LineStyle style, const char* format, ...) {
  std::string buffer(65536, '\0');
  va_list args;
  va_start(args, format);
  size_t n = FormatTextV(buffer.data(), buffer.size(), format, args);
  va_end(args);
  buffer.resize(n);
  ChatPrint(window, style, buffer);
}
