#include "core/ini_escape.h"

namespace {
char EscapeLetter(unsigned char c) {
  switch (c) {
    case 13: return 'r';
    case 12: return 'f';
    case 7: return 'a';
    case 9: return 't';
    case 10: return 'n';
    case 11: return 'v';
    case '\\': return '\\';
    default: return 0;
  }
}

// A backslash and exactly three octal digits.
void AppendOctal(std::string& out, unsigned char c) {
  out += '\\';
  out += static_cast<char>('0' + (c >> 6));
  out += static_cast<char>('0' + ((c >> 3) & 7));
  out += static_cast<char>('0' + (c & 7));
}

int ControlFor(char letter) {
  switch (letter) {
    case 'a': return 7;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return -1;
  }
}
}  // namespace

std::string EscapeIniValue(std::string_view value) {
  std::string out;
  out.reserve(value.size() * 4 + 1);
  for (size_t i = 0; i < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (char letter = EscapeLetter(c)) {
      out += '\\';
      out += letter;
    } else if (c == ' ' && i + 1 == value.size()) {
      AppendOctal(out, c);  // a final blank, which the reader would trim even after a backslash
    } else if ((c == ' ' || c == '"' || c == '\'') && i == 0) {
      out += '\\';  // a first blank the reader would trim, a quote it would strip
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      AppendOctal(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string UnescapeIniValue(std::string_view text, size_t maxBytes) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < maxBytes) {
    char c = text[i++];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= text.size()) break;
    char next = text[i++];
    if (next >= '0' && next <= '7') {
      // Octal: the first digit and up to two more characters, taken as digits
      // without a further test (as the writer always writes three).
      unsigned value = static_cast<unsigned>(next - '0');
      for (int k = 0; k < 2 && i < text.size(); ++k) value = value * 8 + static_cast<unsigned>(text[i++] - '0');
      out += static_cast<char>(value & 0xFF);
    } else if (int control = ControlFor(next); control >= 0) {
      out += static_cast<char>(control);
    } else {
      out += next;
    }
  }
  return out;
}

bool LooksEscaped(std::string_view text) { return text.size() > 1 && text.find("\\\\", 1) != std::string_view::npos; }
