/*
 * Holds one fixed display row per message category, in CategoryIndex order: a leading flag, two
 * line styles, a separator and a text prefix put before the message. The leading flag is set only
 * in the login and logout rows, and several categories share a style, as login with enters and
 * generic with not user. DisplayOf is the only way in, and it guards the index before reading the
 * table.
 */
#include "session/display_categories.h"

namespace {
using S = LineStyle;
// In the order of CategoryIndex.
constexpr CategoryDisplay kDisplays[kCategoryCount] = {
    {false, S::Chat, S::Chat, " : ", ""},                                // text
    {false, S::Thought, S::Thought, " * ", ""},                          // thought
    {false, S::Emote, S::Emote, " * ", ""},                              // emote
    {false, S::Arrive, S::Arrive, " * ", "<arrives> "},                  // enters
    {false, S::Depart, S::Depart, " * ", "<leaves the room> "},          // leaves
    {false, S::Private, S::Private, " : ", "<private> "},                // private
    {false, S::Invite, S::Invite, " * ", ""},                            // invite
    {false, S::Away, S::Away, " * ", ""},                                // move
    {false, S::BudMov, S::BudMov, " * ", ""},                            // away
    {false, S::Buddy, S::Buddy, " * ", "<buddy> "},                      // buddy
    {true, S::Arrive, S::Arrive, " * ", "<login> "},                     // login
    {true, S::Depart, S::Depart, " * ", "<logout> "},                    // logout
    {false, S::Gossip, S::Gossip, " > ", ""},                            // gossip
    {false, S::Unknown, S::Unknown, " * ", "<dice> "},                   // dice
    {false, S::Advert, S::Advert, " : ", "<advertisement> "},            // advert
    {false, S::Ymail, S::Ymail, " : ", "<yahoomail> "},                  // mail
    {false, S::Yahoo, S::Yahoo, " > ", "<announce> "},                   // yahoo
    {false, S::Error, S::Error, " : ", "<error> "},                      // generic
    {false, S::Error, S::Error, " : ", "<OOPS> "},                       // not user
    {false, S::Yahoo, S::Yahoo, " : ", ""},                              // help
    {false, S::Unknown, S::Unknown, " : ", "<unknown> "},                // unknown
};
}  // namespace

// An index outside 0..kCategoryCount-1, negative included, is replaced by kCategoryUnknown before
// the table is read, so both 25 and -1 return that category's row.
const CategoryDisplay& DisplayOf(int index) {
  return kDisplays[index >= 0 && index < kCategoryCount ? index : kCategoryUnknown];
}
