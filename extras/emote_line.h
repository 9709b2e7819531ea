#pragma once
// What a line that begins with ':' asks for: chat text that starts with a
// smiley, an emote typed out (": waves"), or an emote by name (":hug bob").
#include <string_view>

struct EmoteLineRequest {
  enum class Kind {
    ChatText,     // not an emote: the line goes out as ordinary chat text
    SendAsTyped,  // `text` goes out as an emote as it is
    ByName,       // the emote `name`, aimed at `target` ("" for none)
    Nothing,      // nothing to send
  };
  Kind kind = Kind::Nothing;
  std::string_view text;    // SendAsTyped; ByName: the line after ':', sent as typed when there is no such emote
  std::string_view name;    // ByName
  std::string_view target;  // ByName
};

// Reads `line`, which begins with ':'.
// - A smiley code (any of the display's 16, ignoring case) at its start,
//   followed by the end, a blank or a second smiley code: chat text.
// - ':' and a space: the rest, blanks skipped, is an emote as typed.
// - Otherwise the word after ':' names the emote and the rest, blanks
//   skipped and trailing blanks cut, is the target. Nothing follows ':' (or
//   only blanks): nothing is sent.
EmoteLineRequest ReadEmoteLine(std::string_view line);
