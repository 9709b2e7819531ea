/*
 * Maps each CategoryIndex to its row of index and name, and falls back to the unknown row for any
 * index outside the table.
 */
#include "protocol/category_table.h"

namespace {
// Rows are found by indexing with the enum value, so their order must follow CategoryIndex; the
// assertion checks only the last row.
constexpr PacketCategory kCategories[kCategoryCount] = {
    {kCategoryText, "yahootext"},         {kCategoryThought, "yahoothought"},  {kCategoryEmote, "yahooemote"},
    {kCategoryEnters, "yahooenters"},     {kCategoryLeaves, "yahooleaves"},    {kCategoryPrivate, "yahooprivate"},
    {kCategoryInvite, "yahooinvite"},     {kCategoryMove, "yahoomove"},        {kCategoryAway, "yahooaway"},
    {kCategoryBuddy, "yahoobuddy"},       {kCategoryLogin, "yahoologin"},      {kCategoryLogout, "yahoologout"},
    {kCategoryGossip, "yahoografitti"},   {kCategoryDice, "yahoodice"},        {kCategoryAdvert, "yahooadvert"},
    {kCategoryMail, "yahoomail"},         {kCategoryYahoo, "yahooyahoo"},      {kCategoryGeneric, "yahoogeneric"},
    {kCategoryNotUser, "yahoonotuser"},   {kCategoryHelp, "yahoohelp"},        {kCategoryUnknown, "yahoounknown"},
};
static_assert(kCategories[kCategoryUnknown].index == kCategoryUnknown);
}  // namespace

const PacketCategory& Category(int index) {
  // For example, -1 and kCategoryCount both give the "yahoounknown" row.
  return kCategories[index >= 0 && index < kCategoryCount ? index : kCategoryUnknown];
}
