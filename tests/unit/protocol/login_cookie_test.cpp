// The login cookie: the store's 512-character bound, the Set-Cookie rules with
// their expiry dates, the HTTP date forms and the parameter lookup.
#include <gtest/gtest.h>

#include <string>

#include "protocol/login_cookie.h"

namespace {

constexpr int64_t kApril2020 = 1586980800;  // Thu, 15 Apr 2020 20:00:00 GMT

TEST(CookieStore, JoinsWithSemicolonAndSpaceAndNeverPassesTheBound) {
  CookieStore store;
  EXPECT_TRUE(store.Add("Y=1"));
  EXPECT_TRUE(store.Add("T=2"));
  EXPECT_EQ(store.Text(), "Y=1; T=2");

  CookieStore full;
  ASSERT_TRUE(full.Add(std::string(500, 'a')));
  EXPECT_TRUE(full.Add("0123456789"));  // 500 + 2 + 10 = 512: fits exactly
  EXPECT_EQ(full.Text().size(), 512u);
  EXPECT_FALSE(full.Add("x"));           // one more refused, the rest kept
  EXPECT_EQ(full.Text().size(), 512u);

  CookieStore single;
  EXPECT_FALSE(single.Add(std::string(513, 'b')));
  EXPECT_TRUE(single.Empty());
  EXPECT_EQ(CookieStore(std::string(600, 'c')).Text().size(), kCookieMax);
}

TEST(SetCookie, TakesTheCookieUpToItsAttributesUnlessExpired) {
  const struct {
    const char* value;
    const char* cookie;  // nullptr: nothing is added
  } rows[] = {
      {" Y=v=1&n=a; expires=Thu, 15 Apr 2038 20:00:00 GMT; path=/", "Y=v=1&n=a"},
      {" T=z=1&a=QAE; path=/; domain=127.0.0.1", "T=z=1&a=QAE"},
      {"Y=old; expires=Thu, 15 Apr 2010 20:00:00 GMT", nullptr},
      {"Y=now; expires=Wed, 15 Apr 2020 20:00:00 GMT", nullptr},  // at the present moment: expired
      {"Y=later; expires=Wed, 15 Apr 2020 20:00:01 GMT", "Y=later"},
      {"Y=odd; expires=someday soon", "Y=odd"},                   // a date that does not parse does not count
      {"Y=old2;    EXPIRES=Sunday, 06-Nov-94 08:49:37 GMT", nullptr},
      {"Y=path; path=/; expires=Thu, 15 Apr 2010 20:00:00 GMT", "Y=path"},  // only an expires right behind counts
      {"\t\r\n Y=blank", "Y=blank"},
      {"  ; expires=Thu, 15 Apr 2038 20:00:00 GMT", nullptr},
      {"", nullptr},
      {"NoEquals", "NoEquals"},
  };
  for (const auto& row : rows) {
    auto cookie = CookieFromSetCookie(row.value, kApril2020);
    if (row.cookie) {
      ASSERT_TRUE(cookie.has_value()) << row.value;
      EXPECT_EQ(*cookie, row.cookie);
    } else {
      EXPECT_FALSE(cookie.has_value()) << row.value;
    }
  }
}

TEST(HttpDate, ReadsTheThreeFormsAndRefusesTheRest) {
  const struct {
    const char* text;
    int64_t seconds;  // -1: no date
  } rows[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {"Thu, 15 Apr 2038 20:00:00 GMT", 2154974400},
      {"Thu, 01-Jan-70 00:00:00 GMT", 0},
      {"Fri, 29 Feb 2008 12:00:00 GMT", 1204286400},
      {"Thu, 29 Feb 2007 12:00:00 GMT", -1},
      {"Thu, 31 Apr 2038 20:00:00 GMT", -1},
      {"Thu, 15 Xyz 2038 20:00:00 GMT", -1},
      {"Thu, 15 Apr 2038 25:00:00 GMT", -1},
      {"Thu, 15 Apr 2038 20:00 GMT", -1},
      {"Thu, 15 Apr 2038 20:00:00 GMT trailing", -1},
      {"15 Apr 2038", -1},
      {"", -1},
      {"Thu,", -1},
      {"Thu, 123 Apr 2038 20:00:00 GMT", -1},
  };
  for (const auto& row : rows) {
    auto seconds = ParseHttpDate(row.text);
    if (row.seconds < 0) {
      EXPECT_FALSE(seconds.has_value()) << row.text;
    } else {
      ASSERT_TRUE(seconds.has_value()) << row.text;
      EXPECT_EQ(*seconds, row.seconds) << row.text;
    }
  }
}

TEST(CookieParam, FindsTheFirstFormAndCutsAtAmpersandOrSemicolon) {
  const std::string cookie = "Y=v=1&n=x&p=m2l0e8x0000&r=1; T=z=tok&a=QAE; last=end";
  const struct {
    const char* name;
    const char* value;  // nullptr: not found
  } rows[] = {
      {"p", "m2l0e8x0000"},  // through the ampersand form
      {"v", "1"},            // "=v=" inside the Y value
      {"z", "tok"},
      {"T", "z=tok"},        // "; T=": the value runs to the next '&'
      {"Y", "v=1"},          // "Y=" at the very start
      {"last", "end"},
      {"q", nullptr},
      {"", nullptr},
  };
  for (const auto& row : rows) {
    auto value = CookieParam(cookie, row.name);
    if (row.value) {
      ASSERT_TRUE(value.has_value()) << row.name;
      EXPECT_EQ(*value, row.value) << row.name;
    } else {
      EXPECT_FALSE(value.has_value()) << row.name;
    }
  }
  EXPECT_FALSE(CookieParam("a=1", std::string(61, 'a')).has_value());
  EXPECT_TRUE(CookieParam(std::string(60, 'a') + "=1", std::string(60, 'a')).has_value());
}

TEST(CookieParam, AValueAsLongAsTheBufferIsNotFound) {
  char out[6] = "?????";
  EXPECT_FALSE(CookieParam("p=123456", "p", out, 6));
  EXPECT_STREQ(out, "?????");
  EXPECT_TRUE(CookieParam("p=12345", "p", out, 6));
  EXPECT_STREQ(out, "12345");
  EXPECT_TRUE(CookieParam("p=123456789", "p", nullptr, 0));  // presence only
  EXPECT_FALSE(CookieParam("x=1", "p", nullptr, 0));
}

}  // namespace
