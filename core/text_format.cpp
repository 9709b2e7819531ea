/*
 * Formats printf-style text into either a caller's buffer or a std::string through one formatter
 * that writes to an Output. Format walks the format string once: literal runs are copied whole,
 * and each conversion reads its flags, width, precision and 'l' into a Field before taking its
 * argument from Arguments and writing through PutNumber or PutText. BufferOutput cuts what does
 * not fit and keeps room for the terminator, while StringOutput grows as needed.
 */
#include "core/text_format.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/ask.h"

namespace {

// Where the formatter writes.
class Output {
 public:
  virtual void Put(const char* text, size_t n) = 0;
  virtual void Fill(char c, size_t n) = 0;

 protected:
  // A protected non-virtual destructor means an Output cannot be deleted through a pointer to its
  // base.
  ~Output() = default;
};

// A caller's buffer of `capacity` bytes; what does not fit before the
// terminator is dropped.
class BufferOutput final : public Output {
 public:
  BufferOutput(char* out, size_t capacity) : out_(out), capacity_(capacity) {}
  void Put(const char* text, size_t n) override {
    n = Room(n);
    std::memcpy(out_ + length_, text, n);
    length_ += n;
  }
  void Fill(char c, size_t n) override {
    n = Room(n);
    std::memset(out_ + length_, c, n);
    length_ += n;
  }
  size_t Finish() {
    // A capacity of 0 writes nothing at all, not even the terminator.
    if (capacity_) out_[length_] = 0;
    return length_;
  }

 private:
  size_t Room(size_t n) const {
    // One byte is kept for the terminator: with capacity 5, at most 4 characters are stored, and
    // the rest is dropped.
    size_t room = capacity_ ? capacity_ - 1 - length_ : 0;
    return n < room ? n : room;
  }
  char* out_;
  size_t capacity_;
  size_t length_ = 0;
};

class StringOutput final : public Output {
 public:
  void Put(const char* text, size_t n) override { text_.append(text, n); }
  void Fill(char c, size_t n) override { text_.append(n, c); }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// The arguments of one call, read in order.
class Arguments {
 public:
  // Works on a copy, so the caller's va_list is not consumed; the destructor ends that copy.
  explicit Arguments(va_list args) { va_copy(list_, args); }
  ~Arguments() { va_end(list_); }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  int Int() { return va_arg(list_, int); }
  // With 'l' a long is read and widened; otherwise an int.
  int64_t Signed(bool isLong) { return isLong ? int64_t(va_arg(list_, long)) : va_arg(list_, int); }
  uint64_t Unsigned(bool isLong) { return isLong ? uint64_t(va_arg(list_, unsigned long)) : va_arg(list_, unsigned); }
  const char* String() { return va_arg(list_, const char*); }

 private:
  va_list list_;
};

struct Field {
  bool left = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // none
  bool isLong = false;
};

// Keeping the value below INT_MAX / 10 means value * 10 plus one digit cannot overflow an int.
constexpr int kMaxField = INT_MAX / 10 - 10;

// Decimal digits at `*p`, saturating.
int ReadCount(const char*& p) {
  int value = 0;
  // Once the limit is reached, the remaining digits are still consumed but the value stays at
  // kMaxField.
  for (; *p >= '0' && *p <= '9'; ++p) value = value < kMaxField ? value * 10 + (*p - '0') : kMaxField;
  return value;
}

size_t Padding(int width, size_t used) { return width > 0 && size_t(width) > used ? size_t(width) - used : 0; }

void PutNumber(Output& out, const Field& field, bool negative, uint64_t magnitude, unsigned base, bool upper) {
  const char* digitSet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char scratch[64];
  char* end = scratch + sizeof scratch;
  char* digits = end;
  // A zero with a precision of 0 prints no digits, as in printf, and then only padding remains.
  if (magnitude != 0 || field.precision != 0) {
    do {
      *--digits = digitSet[magnitude % base];
      magnitude /= base;
    } while (magnitude);
  }
  size_t count = size_t(end - digits);
  size_t zeros = field.precision > 0 && size_t(field.precision) > count ? size_t(field.precision) - count : 0;
  size_t pad = Padding(field.width, (negative ? 1 : 0) + zeros + count);
  // Zero padding applies only without '-' and without a precision. Example: %05d of -42 gives 2
  // digits, a pad of 5 - 3 = 2, and so "-0042".
  bool zeroPad = field.zero && !field.left && field.precision < 0;
  if (!field.left && !zeroPad) out.Fill(' ', pad);
  if (negative) out.Put("-", 1);
  if (zeroPad) out.Fill('0', pad);
  out.Fill('0', zeros);
  out.Put(digits, count);
  if (field.left) out.Fill(' ', pad);
}

void PutSigned(Output& out, const Field& field, int64_t value) {
  // Negating in unsigned arithmetic also gives the right magnitude for INT64_MIN.
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  PutNumber(out, field, value < 0, magnitude, 10, false);
}

void PutText(Output& out, const Field& field, const char* text) {
  size_t length = 0;
  while ((field.precision < 0 || length < size_t(field.precision)) && text[length]) ++length;
  size_t pad = Padding(field.width, length);
  if (!field.left) out.Fill(' ', pad);
  out.Put(text, length);
  if (field.left) out.Fill(' ', pad);
}

void Format(Output& out, const char* format, va_list list) {
  Arguments args(list);
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      // Everything up to the next '%' goes out in one Put.
      const char* next = std::strchr(p, '%');
      size_t run = next ? size_t(next - p) : std::strlen(p);
      out.Put(p, run);
      p += run;
      continue;
    }
    ++p;
    if (*p == '%') {
      out.Put("%", 1);
      ++p;
      continue;
    }
    Field field;
    if (*p == '-') {
      field.left = true;
      ++p;
    }
    if (*p == '0') {
      field.zero = true;
      ++p;
    }
    if (*p == '*') {
      int width = args.Int();
      if (width < 0) field.left = true;
      // A negative '*' width means left alignment with its magnitude; INT_MIN cannot be negated,
      // so it becomes INT_MAX.
      field.width = width == INT_MIN ? INT_MAX : (width < 0 ? -width : width);
      ++p;
    } else {
      field.width = ReadCount(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        int precision = args.Int();
        // A negative '*' precision counts as no precision.
        field.precision = precision < 0 ? -1 : precision;
        ++p;
      } else {
        field.precision = ReadCount(p);
      }
    }
    if (*p == 'l') {
      field.isLong = true;
      ++p;
    }
    switch (*p) {
      case 'd':
      case 'i':
        PutSigned(out, field, args.Signed(field.isLong));
        break;
      case 'h':
        // Here 'h' is itself a conversion: it reads an int and prints it as a signed 16-bit value,
        // so 65535 prints as -1.
        PutSigned(out, field, int16_t(uint16_t(args.Int())));
        break;
      case 'u':
        PutNumber(out, field, false, args.Unsigned(field.isLong), 10, false);
        break;
      case 'x':
      case 'X':
        PutNumber(out, field, false, args.Unsigned(field.isLong), 16, *p == 'X');
        break;
      case 'o':
        PutNumber(out, field, false, args.Unsigned(field.isLong), 8, false);
        break;
      case 'c': {
        const char character[2] = {static_cast<char>(args.Int()), 0};
        field.precision = 1;
        PutText(out, field, character);
        break;
      }
      case 's': {
        const char* text = args.String();
        // A null string argument prints as "(NULL)".
        PutText(out, field, text ? text : "(NULL)");
        break;
      }
      default:
        // An unknown conversion shows the whole format in a box and is skipped without reading an
        // argument.
        platform::Ask(format, kUnknownConversionTitle);
        // Returning here keeps the ++p below from stepping past the terminator.
        if (!*p) return;  // the format ended inside the conversion
        break;
    }
    ++p;
  }
}

}  // namespace

size_t FormatTextV(char* out, size_t capacity, const char* format, va_list args) {
  BufferOutput output(out, capacity);
  Format(output, format, args);
  // The returned length does not count the terminator.
  return output.Finish();
}

size_t FormatText(char* out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // With SIZE_MAX, Room never limits anything, so the whole output is written.
  size_t length = FormatTextV(out, SIZE_MAX, format, args);
  va_end(args);
  return length;
}

size_t FormatTextN(char* out, size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  size_t length = FormatTextV(out, capacity, format, args);
  va_end(args);
  return length;
}

std::string FormatStringV(const char* format, va_list args) {
  StringOutput output;
  Format(output, format, args);
  return output.Take();
}

std::string FormatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatStringV(format, args);
  va_end(args);
  return text;
}
