/*
 * Cuts a text into numbered, headed pieces and keeps them in a queue that Next drains front to
 * back. PastePieces fills each body up to the room that a worst-case header leaves, and splits
 * overlong lines across pieces.
 */
#include "session/timed_paste.h"

#include "core/text_format.h"

namespace {

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // "a\r\nb" gives "a" and "b". A CR anywhere but the end of a line stays in it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string Header(std::string_view title, size_t first, size_t last) {
  return FormatString("%.*s (lines %u to %u)\n\n", static_cast<int>(title.size()), title.data(),
                      static_cast<unsigned>(first), static_cast<unsigned>(last));
}

}  // namespace

std::vector<std::string> PastePieces(std::string_view title, std::string_view text) {
  // The header's longest form bounds the title, so that text always fits.
  if (title.size() > 64) title = title.substr(0, 64);
  // The header is measured with six-digit line numbers, so later headers with smaller numbers take
  // no more room.
  const size_t room = kPastePieceLimit - Header(title, 999999, 999999).size();
  const std::vector<std::string_view> lines = LinesOf(text);
  std::vector<std::string> pieces;
  std::string body;
  size_t first = 1;  // the first line in `body`
  size_t last = 0;   // the last line begun in `body`
  auto flush = [&] {
    if (last < first) return;
    pieces.push_back(Header(title, first, last) + body);
    body.clear();
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    const size_t number = i + 1;
    const size_t needed = line.size() + (body.empty() ? 0 : 1);
    // A line that would push the body past room closes the current piece first. The joining
    // newline is counted.
    if (!body.empty() && body.size() + needed > room) {
      flush();
      first = number;
    }
    if (body.empty()) first = number;
    if (!body.empty()) body += '\n';
    // A line longer than the room goes on in the next pieces.
    while (body.size() + line.size() > room) {
      // With room 450, a 1000-byte line entering an empty body fills two pieces of 450 and leaves
      // 100 bytes in the body.
      const size_t part = room - body.size();
      body.append(line.substr(0, part));
      line.remove_prefix(part);
      last = number;
      flush();
      first = number;
    }
    body.append(line);
    last = number;
  }
  if (!body.empty()) flush();
  return pieces;
}

void TimedPaste::Start(std::vector<std::string> pieces, const TypedLineButtons& buttons) {
  pieces_.assign(pieces.begin(), pieces.end());
  buttons_ = buttons;
}

std::optional<std::string> TimedPaste::Next() {
  if (pieces_.empty()) return std::nullopt;
  std::string piece = std::move(pieces_.front());
  pieces_.pop_front();
  return piece;
}
