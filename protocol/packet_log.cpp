/*
 * Renders raw bytes printable for the debug log and writes the packet and resynchronisation lines
 * with that rendering. Both loggers return at once when DebugEnabled(kDebugAlways) is false, so
 * nothing is formatted then.
 */
#include "protocol/packet_log.h"

#include "core/app_record.h"
#include "core/debug_log.h"
#include "core/ini_escape.h"
#include "core/text_format.h"

namespace {
constexpr char kOpen = '\xAB';
constexpr char kClose = '\xBB';

std::string RenderBracketed(std::string_view bytes) {
  std::string out;
  // Twice the input size is only a starting guess, not a bound: a printable byte adds one char,
  // but any other byte adds a mark, two hex digits and a mark.
  out.reserve(bytes.size() * 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if ((c >= 32 && c <= 126) || c == '\r' || c == '\n') {
      out += static_cast<char>(c);
    } else if (c == 0xC0 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) == 0x80) {
      out += kOpen;
      out += kClose;
      ++i;
    } else if (c == 27) {
      out += kOpen;
      out += "ESC";
      out += kClose;
    } else {
      out += kOpen;
      out += FormatString("%02x", c);
      out += kClose;
    }
  }
  return out;
}
}  // namespace

std::string RenderBytes(std::string_view bytes) {
  // The octal setting is read only when the application record exists, so a log written before the
  // record is set up uses the bracketed form.
  if (AppRecordExists() && App().debugOctal) return EscapeIniValue(bytes);
  return RenderBracketed(bytes);
}

void LogPacket(const ChatPacket& packet) {
  if (!DebugEnabled(kDebugAlways)) return;
  std::string text = FormatString("type 0x%02X status %ld length %lu: ", packet.type, static_cast<long>(packet.status),
                                  static_cast<unsigned long>(packet.length));
  text += RenderBytes(std::string_view(packet.payload, packet.length));
  DebugLine(kDebugAlways, "PACKET", text);
}

void LogResync(uint64_t skipped, std::string_view header) {
  if (!DebugEnabled(kDebugAlways)) return;
  // Only the low 32 bits are printed: a skipped count of 0x100000005 shows as 0005.
  const auto low = static_cast<unsigned long>(skipped & 0xFFFFFFFFu);
  DebugLine(kDebugAlways, "RESYNCH", FormatString("Resynch data(%04lX):", low) + RenderBytes(header));
}
