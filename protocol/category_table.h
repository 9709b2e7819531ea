#pragma once
// The display categories of incoming events: whether an event is shown, in
// which style, with which separator after the user name and which prefix tag
// before the text.
#include "core/display.h"

enum CategoryIndex : int {
  kCategoryText,      // "yahootext"
  kCategoryThought,   // "yahoothought"
  kCategoryEmote,     // "yahooemote"
  kCategoryEnters,    // "yahooenters"
  kCategoryLeaves,    // "yahooleaves"
  kCategoryPrivate,   // "yahooprivate"
  kCategoryInvite,    // "yahooinvite"
  kCategoryMove,      // "yahoomove"
  kCategoryAway,      // "yahooaway"
  kCategoryBuddy,     // "yahoobuddy"
  kCategoryLogin,     // "yahoologin"
  kCategoryLogout,    // "yahoologout"
  kCategoryGossip,    // "yahoografitti"
  kCategoryDice,      // "yahoodice"
  kCategoryAdvert,    // "yahooadvert"
  kCategoryMail,      // "yahoomail"
  kCategoryYahoo,     // "yahooyahoo"
  kCategoryGeneric,   // "yahoogeneric"
  kCategoryNotUser,   // "yahoonotuser"
  kCategoryHelp,      // "yahoohelp"
  kCategoryUnknown,   // "yahoounknown"
  kCategoryCount
};

struct PacketCategory {
  CategoryIndex index;
  bool alwaysShown;      // shown whatever the style's show value
  LineStyle showFlag;    // the style whose show value decides otherwise
  LineStyle style;       // the style of the prefix tag and the text
  const char* name;
  const char* separator;  // written between the user name and the text
  const char* prefix;     // written before the text ("" for none)
};

// The row of a category; an index out of range gives the unknown category.
const PacketCategory& Category(int index);
