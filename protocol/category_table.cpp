#include "protocol/category_table.h"

namespace {
using S = LineStyle;
constexpr PacketCategory kCategories[kCategoryCount] = {
    {kCategoryText, false, S::Chat, S::Chat, "yahootext", " : ", ""},
    {kCategoryThought, false, S::Thought, S::Thought, "yahoothought", " * ", ""},
    {kCategoryEmote, false, S::Emote, S::Emote, "yahooemote", " * ", ""},
    {kCategoryEnters, false, S::Arrive, S::Arrive, "yahooenters", " * ", "<arrives> "},
    {kCategoryLeaves, false, S::Depart, S::Depart, "yahooleaves", " * ", "<leaves the room> "},
    {kCategoryPrivate, false, S::Private, S::Private, "yahooprivate", " : ", "<private> "},
    {kCategoryInvite, false, S::Invite, S::Invite, "yahooinvite", " * ", ""},
    {kCategoryMove, false, S::Away, S::Away, "yahoomove", " * ", ""},
    {kCategoryAway, false, S::BudMov, S::BudMov, "yahooaway", " * ", ""},
    {kCategoryBuddy, false, S::Buddy, S::Buddy, "yahoobuddy", " * ", "<buddy> "},
    {kCategoryLogin, true, S::Arrive, S::Arrive, "yahoologin", " * ", "<login> "},
    {kCategoryLogout, true, S::Depart, S::Depart, "yahoologout", " * ", "<logout> "},
    {kCategoryGossip, false, S::Gossip, S::Gossip, "yahoografitti", " > ", ""},
    {kCategoryDice, false, S::Unknown, S::Unknown, "yahoodice", " * ", "<dice> "},
    {kCategoryAdvert, false, S::Advert, S::Advert, "yahooadvert", " : ", "<advertisement> "},
    {kCategoryMail, false, S::Ymail, S::Ymail, "yahoomail", " : ", "<yahoomail> "},
    {kCategoryYahoo, false, S::Yahoo, S::Yahoo, "yahooyahoo", " > ", "<announce> "},
    {kCategoryGeneric, false, S::Error, S::Error, "yahoogeneric", " : ", "<error> "},
    {kCategoryNotUser, false, S::Error, S::Error, "yahoonotuser", " : ", "<OOPS> "},
    {kCategoryHelp, false, S::Yahoo, S::Yahoo, "yahoohelp", " : ", ""},
    {kCategoryUnknown, false, S::Unknown, S::Unknown, "yahoounknown", " : ", "<unknown> "},
};
static_assert(kCategories[kCategoryUnknown].index == kCategoryUnknown);
}  // namespace

const PacketCategory& Category(int index) {
  return kCategories[index >= 0 && index < kCategoryCount ? index : kCategoryUnknown];
}
