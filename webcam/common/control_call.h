#pragma once
// A call into a hosted webcam control. The controls are called by the
// position of a method in the method table of their primary dual interface
// (0 to 2 are IUnknown's methods, 3 to 6 IDispatch's), with one number, one
// text or no argument.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ControlCall {
  enum class Argument { None, Number, Text };

  int position = 0;
  Argument argument = Argument::None;
  long number = 0;
  std::string text;  // in the ANSI code page; passed as a wide string

  static ControlCall Plain(int position) { return {position, Argument::None, 0, {}}; }
  static ControlCall Number(int position, long number) { return {position, Argument::Number, number, {}}; }
  static ControlCall Text(int position, std::string text) { return {position, Argument::Text, 0, std::move(text)}; }

  bool operator==(const ControlCall&) const = default;
};

// Sizes of a picture reported by a control, kept within what a window can
// show, so that a faulty control cannot size the window to nothing or to
// millions of pixels (nor overflow the arithmetic of the layout).
inline constexpr int kMinPictureSide = 32;
inline constexpr int kMaxPictureSide = 2048;
int BoundedPictureSide(int64_t side);

// A rectangle in a window's client coordinates.
struct ClientRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ClientRect&) const = default;
};

// The parameters of an event raised by a control, in order. A parameter that
// could not be read as a number is missing.
using EventArguments = std::vector<std::optional<int64_t>>;
