#pragma once
// The categories of incoming packets: each dispatch entry names the category
// of the events it raises. How a category is shown (style, separator, prefix
// tag, whether at all) is the chat session's decision (session/display_categories.h).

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
  const char* name;
};

// The row of a category; an index out of range gives the unknown category.
const PacketCategory& Category(int index);
