/*
 * Splits and joins emote lines of the form NAME]SELF|PERSON, gives back fields that the edit boxes
 * cut short, rejects fields that would split differently when read back, and applies the Edit
 * Emote OK to the list of lines.
 */
#include "extras/emote_edit.h"

#include "extras/emote_file.h"

EmoteFields FieldsOf(std::string_view line) {
  EmoteFields fields;
  const size_t bracket = line.find(']');
  fields.name = line.substr(0, bracket);
  if (bracket == std::string_view::npos) return fields;
  const size_t bar = line.find('|', bracket + 1);
  // The self text runs from after ']' up to the '|': "wave]waves|waves at %N" gives self "waves"
  // and person "waves at %N".
  fields.self = line.substr(bracket + 1, bar == std::string_view::npos ? std::string_view::npos : bar - bracket - 1);
  if (bar != std::string_view::npos) fields.person = line.substr(bar + 1);
  return fields;
}

std::string LineOf(const EmoteFields& fields) { return fields.name + "]" + fields.self + "|" + fields.person; }

EmoteFields WholeFields(const EmoteFields& taken, const EmoteFields& initial) {
  EmoteFields whole = taken;
  const struct {
    std::string EmoteFields::*text;
    size_t limit;
  } fields[] = {{&EmoteFields::name, kEmoteNameLimit},
                {&EmoteFields::self, kEmoteTextLimit},
                {&EmoteFields::person, kEmoteTextLimit}};
  for (const auto& field : fields) {
    const std::string& before = initial.*field.text;
    // A field equal to its initial text cut to the limit counts as untouched: a 600-character self
    // text shown as its first 512 characters gets all 600 back, while an edited field stays as
    // typed.
    if (whole.*field.text == std::string_view(before).substr(0, field.limit)) whole.*field.text = before;
  }
  return whole;
}

const char* EmoteFieldsProblem(const EmoteFields& fields) {
  // Line breaks are checked first, in all three fields, so their message wins over the other two.
  for (const std::string* text : {&fields.name, &fields.self, &fields.person})
    if (text->find_first_of("\r\n") != std::string::npos) return kLineBreakInEmote;
  if (fields.name.find(']') != std::string::npos) return kBracketInName;
  if (fields.self.find('|') != std::string::npos) return kBarInSelfText;
  return nullptr;
}

void ApplyEmoteEdit(std::vector<std::string>& lines, int edited, const EmoteFields& fields) {
  const bool known = edited >= 0 && static_cast<size_t>(edited) < lines.size();
  // With an unknown index the iterator only needs to be valid (begin() is end() on an empty list);
  // it is dereferenced or erased only when known.
  const auto at = lines.begin() + (known ? edited : 0);
  if (fields.name.empty() || (fields.self.empty() && fields.person.empty())) {
    if (known) lines.erase(at);
  } else if (known && EmoteName(*at) == fields.name) {
    *at = LineOf(fields);
  } else {
    // A renamed emote lands here too: the old line stays and the new one is appended.
    lines.push_back(LineOf(fields));
  }
}
