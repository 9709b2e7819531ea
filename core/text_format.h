#pragma once
// The program's own formatted output. It knows a fixed set of conversions and
// behaves the same in every build:
//
//   "%" ["-"] ["0"] [width | "*"] ["." [precision | "*"]] ["l"] letter
//
//   d i  int, signed decimal          u      unsigned, decimal
//   h    int, its low 16 bits as a signed 16-bit value, decimal
//   x X  unsigned, hexadecimal in lower / upper case
//   o    unsigned, octal              c      int, its low byte as a character
//   s    string; a null pointer prints "(NULL)"
//   %%   one "%" (only directly after the "%")
//
// "-" justifies left (a "0" after it is consumed and ignored); "*" takes the
// width or precision from an int argument (a negative width justifies left, a
// negative precision counts as none); a bare "." means precision zero; "l"
// reads a long / unsigned long argument and is otherwise ignored.
// Numbers: a negative decimal gets a leading "-"; the precision pads the digits
// with zeros on the left, and a zero value with precision zero prints no
// digits; the width pads the whole field, sign included, with spaces, or with
// zeros after the sign under "0" when no precision is given.
// Strings: the precision is a maximum length (only that many bytes are read);
// the width pads with spaces on the left, or on the right under "-". "%c" is a
// one-byte string (the zero byte prints nothing).
// Any other letter, and a format that ends inside a conversion, shows a message
// box whose text is the whole format and whose title is
// kUnknownConversionTitle; that conversion prints nothing and consumes no
// argument, and formatting goes on after its letter.
//
// The format must be the program's own text: text received from other users is
// always passed as an argument ("%s"), never as the format. There is no
// compiler format checking, which would reject "%h".
#include <cstdarg>
#include <cstddef>
#include <string>

inline constexpr char kUnknownConversionTitle[] = "My_sprintf unrecognized escape";

// Formats into `out`, which the caller guarantees is large enough, and returns
// the number of bytes written, not counting the terminating zero. Prefer
// FormatTextN or FormatString in new code.
size_t FormatText(char* out, const char* format, ...);

// Formats into `out`, which holds `capacity` bytes: never writes past it and
// always terminates (a capacity of 0 writes nothing). Returns the number of
// bytes written, not counting the terminating zero; a result of capacity - 1
// may mean the text was cut.
size_t FormatTextN(char* out, size_t capacity, const char* format, ...);
size_t FormatTextV(char* out, size_t capacity, const char* format, va_list args);

// The whole formatted text.
std::string FormatString(const char* format, ...);
std::string FormatStringV(const char* format, va_list args);
