#pragma once
// The `away` command: "/away n" sets away status n (0..11, held to the range;
// no or an empty argument gives 0), sent also when it stays the same;
// "/noaway" sets 0 and refuses an argument. Nothing happens in anonymous mode.
#include <optional>
#include <string>
#include <string_view>

struct AwayCommandVerdict {
  std::optional<int> status;  // the status to set, none when nothing is set
  std::string refusal;        // a refused argument: the line to show; the input line keeps the command
};

// `on` is false for the 'no' form; `argument` is the rest of the line.
AwayCommandVerdict AwayCommandFor(bool on, std::optional<std::string_view> argument, bool anonymous);
