// What a line that begins with ':' asks for.
#include "extras/emote_line.h"

#include <gtest/gtest.h>

namespace {

using Kind = EmoteLineRequest::Kind;

TEST(EmoteLine, SmileysEmotesAndTypedEmotes) {
  struct Case {
    const char* line;
    Kind kind;
    const char* text;
    const char* name;
    const char* target;
  } cases[] = {
      // A smiley followed by the end, a blank or another smiley is chat text.
      {":)", Kind::ChatText, "", "", ""},
      {":) how are you", Kind::ChatText, "", "", ""},
      {":):D", Kind::ChatText, "", "", ""},
      {":d", Kind::ChatText, "", "", ""},  // case is ignored
      {":o\tyes", Kind::ChatText, "", "", ""},
      {":))", Kind::ChatText, "", "", ""},
      {":-/ hmm", Kind::ChatText, "", "", ""},
      {":((:)", Kind::ChatText, "", "", ""},
      // A smiley followed by anything else starts an emote name.
      {":Dance", Kind::ByName, "Dance", "Dance", ""},
      {":)x", Kind::ByName, ")x", ")x", ""},
      // A colon and a space: the rest is the emote, as typed.
      {": waves  at all ", Kind::SendAsTyped, "waves  at all ", "", ""},
      {":   x", Kind::SendAsTyped, "x", "", ""},
      {": ", Kind::Nothing, "", "", ""},
      // A name and a target.
      {":hug", Kind::ByName, "hug", "hug", ""},
      {":hug bob", Kind::ByName, "hug bob", "hug", "bob"},
      {":hug   big bob  ", Kind::ByName, "hug   big bob  ", "hug", "big bob"},
      {":\tbob", Kind::ByName, "\tbob", "", "bob"},
      {":", Kind::Nothing, "", "", ""},
      {":\t", Kind::Nothing, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EmoteLineRequest r = ReadEmoteLine(c.line);
    EXPECT_EQ(r.kind, c.kind);
    if (c.kind == Kind::SendAsTyped || c.kind == Kind::ByName) {
      EXPECT_EQ(r.text, c.text);
    }
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.target, c.target);
  }
}

}  // namespace
