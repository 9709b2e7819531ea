// The login and account-list reply: results, cookies, errors, the account
// login and the three lists, with hostile replies among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/account_reply.h"

namespace {

// A fixed clock passed to every parse, so cookie expiry is judged against one known instant; the
// expiry in the "expired only" row lies before it, so that cookie is dropped.
constexpr int64_t kNow = 1586980800;  // 2020-04-15 20:00:00 UTC
// Status line and one header, without the blank line that ends the header; each row adds its own
// headers and then "\r\n" to end the header, so rows can also leave the header unended.
const std::string kHead = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n";

// Every reply is parsed as if it came from login.host, which is why error notices in the rows
// begin with "login.host: ".
AccountReply Parse(const std::string& reply, CookieStore& cookie) { return ParseAccountReply("login.host", reply, cookie, kNow); }

// Rows show that cookies are joined with "; " in the order they came, that only the exact
// spellings "Set-Cookie:" and "ERROR:" count, that a reply whose header never ends in CRLF CRLF
// (LF-only, empty or unended) fails with the incomplete-header notice, and that "Invalid NCC
// Login" rejects even when a cookie came, with later errors kept as notices.
TEST(AccountReply, ResultsAndCookies) {
  const struct {
    const char* what;
    std::string reply;
    LoginResult result;
    const char* cookie;
    std::vector<std::string> notices;
  } rows[] = {
      {"two cookies", kHead + "Set-Cookie: Y=v=1&n=a; path=/\r\nSet-Cookie: T=z=1; path=/\r\n\r\nOK\r\n", kLoginOk,
       "Y=v=1&n=a; T=z=1", {}},
      {"no cookie", kHead + "\r\nOK\r\n", kLoginNoCookie, "", {}},
      {"expired only", kHead + "Set-Cookie: Y=1; expires=Thu, 01 Jan 2004 00:00:00 GMT\r\n\r\n", kLoginNoCookie, "", {}},
      {"unparsable date counts", kHead + "Set-Cookie: Y=1; expires=never\r\n\r\n", kLoginOk, "Y=1", {}},
      {"wrong password", kHead + "Set-Cookie: B=x\r\n\r\nERROR: Invalid NCC Login\r\n", kLoginRejected, "", {}},
      {"rejected stays rejected", kHead + "\r\nERROR: Invalid NCC Login\r\nERROR: Try later\r\n", kLoginRejected, "",
       {"login.host: ERROR: Try later"}},
      {"other error", kHead + "Set-Cookie: Y=1\r\n\r\nERROR: Service down\r\n", kLoginFailed, "",
       {"login.host: ERROR: Service down"}},
      {"error prefix is case-sensitive", kHead + "Set-Cookie: Y=1\r\n\r\nerror: nothing\r\n", kLoginOk, "Y=1", {}},
      {"set-cookie is case-sensitive", kHead + "set-cookie: Y=1\r\n\r\n", kLoginNoCookie, "", {}},
      {"no header end", "HTTP/1.0 200 OK\r\nSet-Cookie: Y=1\r\n", kLoginFailed, "",
       {"*** Authenticate received an incomplete header."}},
      {"garbage", std::string("\x01\x02garbage\xFF without any line end"), kLoginFailed, "",
       {"*** Authenticate received an incomplete header."}},
      {"LF only", "HTTP/1.0 200 OK\nSet-Cookie: Y=1\n\nOK\n", kLoginFailed, "",
       {"*** Authenticate received an incomplete header."}},
      {"empty", "", kLoginFailed, "", {"*** Authenticate received an incomplete header."}},
      {"cookie in the body too", kHead + "\r\nSet-Cookie: Y=body\r\n", kLoginOk, "Y=body", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh store for each row, so cookies taken in one row cannot appear in the next.
    CookieStore cookie;
    AccountReply reply = Parse(row.reply, cookie);
    EXPECT_EQ(reply.result, row.result);
    EXPECT_EQ(cookie.Text(), row.cookie);
    EXPECT_EQ(reply.notices, row.notices);
  }
}

// The cookies are 402, 202 and 7 characters long with their names. Y and B joined as "Y=...;
// B=short" take 411 characters, while adding T would take 606, so T alone is refused, one notice
// is given, and the later B is still taken.
TEST(AccountReply, ACookiePastTheBoundIsRefusedAndTheEarlierOnesStay) {
  CookieStore cookie;
  const std::string reply = kHead + "Set-Cookie: Y=" + std::string(400, 'y') + "\r\nSet-Cookie: T=" +
                            std::string(200, 't') + "\r\nSet-Cookie: B=short\r\n\r\n";
  AccountReply parsed = Parse(reply, cookie);
  EXPECT_EQ(parsed.result, kLoginOk);
  EXPECT_EQ(cookie.Text(), "Y=" + std::string(400, 'y') + "; B=short");
  EXPECT_EQ(parsed.notices, std::vector<std::string>{"*** Cookie was too big! (burp)"});
  EXPECT_LE(cookie.Text().size(), kCookieMax);
}

// Login= counts only after the header's blank line, and the last one wins. A 40-character value is
// cut to 32, and every body line, Login lines included, stays in bodyLines.
TEST(AccountReply, LoginIsReadFromTheBodyOnly) {
  CookieStore cookie;
  AccountReply header = Parse("HTTP/1.0 200 OK\r\nLogin=fromheader\r\n\r\nOK\r\n", cookie);
  EXPECT_FALSE(header.hasAccountLogin);
  AccountReply body = Parse(kHead + "\r\nOK\r\nLogin=" + std::string(40, 'L') + "\r\nLogin=second\r\n", cookie);
  EXPECT_TRUE(body.hasAccountLogin);
  EXPECT_EQ(body.accountLogin, "second");
  EXPECT_EQ(body.bodyLines, (std::vector<std::string>{"OK", "Login=" + std::string(40, 'L'), "Login=second"}));
  AccountReply longOne = Parse(kHead + "\r\nLogin=" + std::string(40, 'L') + "\r\n", cookie);
  EXPECT_EQ(longOne.accountLogin, std::string(32, 'L'));
}

TEST(AccountReply, ReadsTheThreeLists) {
  // A cookie held before the parse stays when the reply sets none, and the result is still
  // kLoginOk.
  CookieStore cookie("Y=keep");
  // Names are split at commas with spaces trimmed; empty names and the 33-character name are
  // skipped. Buddy lines are group:name,name, and a line without a colon is skipped. Only lines
  // outside every list stay in bodyLines.
  const std::string reply = kHead + "\r\n"
                            "BEGIN IGNORELIST\r\nspam_o_matic, flood_frank,," + std::string(33, 'x') + "\r\nEND IGNORELIST\r\n"
                            "BEGIN IDENTITIES\r\ndemo,demo_2\r\nEND IDENTITIES\r\n"
                            "BEGIN BUDDYLIST\r\nFriends:sunny_dee,klaus_de\r\nno colon here\r\nChat Pals:nightowl\r\n"
                            "END BUDDYLIST\r\n"
                            "sunny_dee,outside\r\n";
  AccountReply parsed = Parse(reply, cookie);
  EXPECT_EQ(parsed.result, kLoginOk);
  EXPECT_EQ(cookie.Text(), "Y=keep");
  EXPECT_EQ(parsed.ignoreNames, (std::vector<std::string>{"spam_o_matic", "flood_frank"}));
  EXPECT_EQ(parsed.identities, (std::vector<std::string>{"demo", "demo_2"}));
  EXPECT_EQ(parsed.buddies, (std::vector<BuddyEntry>{{"Friends", "sunny_dee"}, {"Friends", "klaus_de"},
                                                     {"Chat Pals", "nightowl"}}));
  EXPECT_EQ(parsed.bodyLines, std::vector<std::string>{"sunny_dee,outside"});
}

// This error text clears even the cookies held before the parse, and the login fails.
TEST(AccountReply, AnInvalidCookieReplyEmptiesTheCookie) {
  CookieStore cookie("Y=old; T=old");
  AccountReply parsed = Parse(kHead + "\r\nERROR: Invalid cookie, please log in again\r\n", cookie);
  EXPECT_EQ(parsed.result, kLoginFailed);
  EXPECT_TRUE(cookie.Empty());
}

// A 70000-character group and name, with no line end and no END line, still give one buddy entry.
// In the second reply, a repeated BEGIN line adds no name, and the line after the list's END is
// not taken as an identity.
TEST(AccountReply, LongLinesAndUnendedListsAreSafe) {
  CookieStore cookie;
  std::string huge(70000, 'a');
  AccountReply parsed = Parse(kHead + "\r\nBEGIN BUDDYLIST\r\n" + huge + ":" + huge + "," + "b", cookie);
  EXPECT_EQ(parsed.buddies, (std::vector<BuddyEntry>{{huge, "b"}}));
  AccountReply repeated = Parse(kHead + "\r\nBEGIN IDENTITIES\r\nBEGIN IDENTITIES\r\na\r\nEND IDENTITIES\r\n"
                                "END IDENTITIES\r\nb\r\n", cookie);
  EXPECT_EQ(repeated.identities, std::vector<std::string>{"a"});
}

}  // namespace
