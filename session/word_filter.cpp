/*
 * Matches text against comma-separated word lists by case-insensitive substring search. The
 * illegal-name test first looks for any forbidden character, then runs the same matcher on a fixed
 * word list, passing empty names so the two placeholders match nothing.
 */
#include "session/word_filter.h"

#include "core/strings.h"

namespace {

constexpr std::string_view kIllegalCharacters = " ()[]<>{}!\"$%&/=?@|+\\/:;,*~?`#'\xB4";
constexpr std::string_view kIllegalWords =
    "asshole,assholes,asswipe,bitch,blowjob,cocksuck,cunt,fuck,jerkoff,nigga,nigger,pedofile,pedophile,shit,slut,"
    "yahoo";

std::string_view Substitute(std::string_view item, std::string_view ownName, std::string_view selectedName) {
  if (item == "%NAME%") return ownName;
  if (item == "%USER%") return selectedName;
  return item;
}

}  // namespace

bool WordListMatches(std::string_view list, std::string_view text, std::string_view ownName,
                     std::string_view selectedName) {
  while (!list.empty()) {
    size_t comma = list.find(',');
    // Without a further comma, substr takes the rest of the list; "a,%NAME%" with own name "bob"
    // checks "a", then "bob".
    std::string_view item = Substitute(list.substr(0, comma), ownName, selectedName);
    if (!item.empty() && FindNoCase(text, item) != std::string_view::npos) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

bool HasIllegalNameCharacters(std::string_view name) {
  if (name.find_first_of(kIllegalCharacters) != std::string_view::npos) return true;
  return WordListMatches(kIllegalWords, name, {}, {});
}
