// The smiley and link recognisers and the walk that finds the link under the mouse.
#include "core/display_recognisers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A code is recognised only at the start of the text and in any letter case. ':))' wins over ':)'
// and ':((' over ':(', and each match gives one glyph for the wingdings set and one for the own
// set. A code outside the table, such as ':-)', gives length 0 and glyph 0.
TEST(SmileyAt, FindsTheFirstCodeOfTheTableIgnoringCase) {
  const struct {
    const char* text;
    size_t length;
    char wingdings, own;
  } rows[] = {
      {":)) x", 3, 'J', 'Y'}, {":)", 2, 'J', 'J'}, {":(( ", 3, 'L', 'X'}, {":(", 2, 'L', 'L'},
      {">:)", 3, 'K', 'W'},   {":>", 2, 'J', 'U'}, {"x-(", 3, 'L', 'V'},  {":o", 2, 'K', 'S'},
      {":O", 2, 'K', 'S'},    {"b-)", 3, 'J', 'T'}, {":p", 2, 'K', 'R'},  {":\">", 3, 'K', 'Q'},
      {":x", 2, 'K', 'P'},    {":-/", 3, 'K', 'O'}, {":d", 2, 'J', 'N'},  {";)", 2, 'J', 'M'},
      {":|", 2, 'K', 'K'},    {":", 0, 0, 0},       {"", 0, 0, 0},        {"a:)", 0, 0, 0},
      {":-)", 0, 0, 0},
  };
  for (const auto& row : rows) {
    SmileyMatch wing = SmileyAt(row.text, false), own = SmileyAt(row.text, true);
    EXPECT_EQ(wing.length, row.length) << row.text;
    EXPECT_EQ(wing.glyph, row.wingdings) << row.text;
    EXPECT_EQ(own.glyph, row.own) << row.text;
  }
  EXPECT_EQ(SmileyIndex('J'), 0);
  EXPECT_EQ(SmileyIndex('Y'), 15);
  // A glyph with no smiley gives -1, and SmileyCode gives an empty string at 16, past the codes it
  // knows.
  EXPECT_EQ(SmileyIndex('Z'), -1);
  EXPECT_EQ(SmileyCode(0), ":))");
  EXPECT_EQ(SmileyCode(16), "");
}

TEST(LinkPrefixAt, KnowsTheThreeGroups) {
  const struct {
    const char* text;
    size_t length;
  } rows[] = {
      {"<private> bob", 10}, {"<invites> you", 10}, {"<voicechat> on", 12}, {"<PRIVATE> bob", 0},
      {"/why ", 5},          {"/oops x", 6},        {"/join Lobby", 6},     {"/knock r", 7},
      {"/noknock r", 9},     {"/JOIN Lobby", 0},    {"/join", 0},           {"www.x", 4},
      {"WWW.x", 4},          {"https://a", 8},      {"HTTP://a", 7},        {"ftp://a", 6},
      {"news://a", 7},       {"wais://a", 7},       {"gopher://a", 9},      {"MailTo:a", 7},
      {"http:/a", 0},        {"", 0},               {"x", 0},               {"<", 0},
  };
  for (const auto& row : rows) EXPECT_EQ(LinkPrefixAt(row.text), row.length) << row.text;
}

TEST(LinkAt, WalksLeftToThePrefixAndRightToTheEnd) {
  const std::string text = "bob : see http://www.x.org/a?b \"www.y.z\" /join Lobby:2 end";
  auto at = [&](const std::string& needle, size_t offset = 0) { return text.find(needle) + offset; };
  const struct {
    size_t position;
    bool found;
    std::string link;
  } rows[] = {
      {at("http"), true, "http://www.x.org/a?b"},
      {at("www.x", 2), true, "http://www.x.org/a?b"},  // from "http://", not "www."
      {at("a?b", 2), true, "http://www.x.org/a?b"},
      {at("www.y", 1), true, "www.y.z"},
      {at("/join", 3), true, "/join"},
      {at("Lobby"), false, ""},                         // a blank lies between it and the prefix
      {at("bob"), false, ""},
      {at(" see"), false, ""},                          // on white space
      {at("\"www"), false, ""},                         // on a quote
      {text.size(), false, ""},
  };
  for (const auto& row : rows) {
    LinkRange link;
    ASSERT_EQ(LinkAt(text, row.position, &link), row.found) << row.position;
    if (row.found) {
      EXPECT_EQ(text.substr(link.start, link.end - link.start), row.link) << row.position;
    }
  }
}

// The leftward search gives up beyond 256 characters, so from the end of a 307-character link the
// prefix is out of reach. From position 100, though, the link is found and still runs to the end.
TEST(LinkAt, GivesUpAfter256Characters) {
  std::string near = "http://" + std::string(240, 'a');
  std::string far = "http://" + std::string(300, 'a');
  LinkRange link;
  EXPECT_TRUE(LinkAt(near, near.size() - 1, &link));
  EXPECT_FALSE(LinkAt(far, far.size() - 1, &link));
  EXPECT_TRUE(LinkAt(far, 100, &link));
  EXPECT_EQ(link.end, far.size());
}

}  // namespace
