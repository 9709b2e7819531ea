/*
 * Implements the list's position-based lookups and edits over a vector, together with the name
 * comparisons they use. Case folding maps only ASCII A-Z to lower case; bytes above 127 compare as
 * they are. Every access checks the position, so a bad one gives -1, nothing, null or false
 * instead of touching the vector.
 */
#include "session/string_list.h"

namespace {

unsigned char Fold(char c) {
  auto u = static_cast<unsigned char>(c);
  // Adding 32 maps 'A'..'Z' onto 'a'..'z'; every other byte is returned unchanged.
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool NameLess(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y;
  }
  // When one name is a prefix of the other, the shorter sorts first: "Ann" before "anna".
  return a.size() < b.size();
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  // The length check comes first, so substr never cuts a text shorter than the prefix.
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(Fold(c));
  return folded;
}

int StringList::Append(std::string_view key, std::string_view value, uint32_t flags) {
  entries_.push_back({std::string(key), std::string(value), flags});
  return Count() - 1;
}

int StringList::Find(std::string_view key, int start, bool ignoreCase) const {
  if (start < 0) return -1;
  for (int pos = start; pos < Count(); ++pos) {
    const std::string& k = entries_[static_cast<size_t>(pos)].key;
    // ignoreCase defaults to true, so callers get folded matching unless they ask for exact bytes.
    if (ignoreCase ? SameName(k, key) : k == key) return pos;
  }
  return -1;
}

int StringList::FindPrefix(std::string_view prefix, int start) const {
  if (start < 0) return -1;
  for (int pos = start; pos < Count(); ++pos)
    if (StartsWithName(entries_[static_cast<size_t>(pos)].key, prefix)) return pos;
  return -1;
}

std::optional<StringEntry> StringList::Get(int pos) const {
  if (!Valid(pos)) return std::nullopt;
  // Returns a copy, which stays valid after the list changes. At instead points into the vector,
  // and any Append or Remove can invalidate that pointer.
  return entries_[static_cast<size_t>(pos)];
}

const StringEntry* StringList::At(int pos) const {
  return Valid(pos) ? &entries_[static_cast<size_t>(pos)] : nullptr;
}

bool StringList::Set(int pos, std::string_view key, std::optional<std::string_view> value, uint32_t flags) {
  if (!Valid(pos)) return false;
  StringEntry& e = entries_[static_cast<size_t>(pos)];
  e.key = key;
  if (value) e.value = *value;
  e.flags = flags;
  return true;
}

bool StringList::Remove(int pos) {
  if (!Valid(pos)) return false;
  // Erasing shifts later positions down by one, so positions kept from an earlier Find may now
  // name other entries.
  entries_.erase(entries_.begin() + pos);
  return true;
}
