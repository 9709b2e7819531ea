/*
 * Parses key="value" command lines by moving an index through the line and matching each key
 * letter against the caller's fields.
 */
#include "webcam/common/key_values.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const KeyValueField* FieldOf(std::string_view rest, std::span<const KeyValueField> fields) {
  // A key needs at least its letter, "=" and the opening quote; for a="x", rest[0] is 'a'.
  if (rest.size() < 3 || rest[1] != '=' || rest[2] != '"') return nullptr;
  for (const KeyValueField& field : fields)
    if (field.key == rest[0]) return &field;
  return nullptr;
}

}  // namespace

bool ParseKeyValues(std::string_view line, std::span<const KeyValueField> fields) {
  size_t at = 0;
  for (;;) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size()) return true;
    const KeyValueField* field = FieldOf(line.substr(at), fields);
    if (!field) return false;
    at += 3;
    size_t end = line.find('"', at);
    if (end == std::string_view::npos) end = line.size();
    std::string_view value = line.substr(at, end - at);
    // With a capacity of 3, the value hello is stored as hel.
    field->value->assign(value.substr(0, field->capacity));
    // A value with no closing quote runs to the end, so the next pass returns true.
    at = end == line.size() ? end : end + 1;
  }
}
