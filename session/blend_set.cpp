/*
 * Converts blend sets between memory, their stored text and the server-side fade tag, and applies
 * a set to an outgoing line. BlendText either wraps the text in that tag or renders colour escapes
 * locally. UserBlend keeps the current set, depth, name and options behind one mutex, each
 * accessor holding it briefly. Load, LoadSet and Save move this state to and from [Options] and
 * the named sets of [Blend].
 */
#include "session/blend_set.h"

#include <algorithm>
#include <cstdio>

#include "core/chars.h"
#include "core/numbers.h"
#include "core/settings.h"

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kNamedSets = "Blend";
// The length of "</fade>", the longer of the two closing tags.
constexpr size_t kCloseTagRoom = 7;
constexpr size_t kStoredSetCapacity = 32 * 12 + 2;

// A set's name is its key in [Blend]: what a key of the settings file cannot
// hold ('=' and control bytes, blanks at either end, a '[' or ';' in front,
// which would make the line a section or a comment) is left out, so that the
// name saved is the name the list of saved sets shows and finds again.
std::string BlendKey(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != '=' && !IsControl(static_cast<unsigned char>(c))) key += c;
  // Blanks, '[' and ';' are skipped at the front before the cut to kBlendNameLimit, then trailing
  // blanks go. For example, " [x=y " becomes "xy", and a name made only of such bytes gives an
  // empty key.
  size_t first = key.find_first_not_of(" [;");
  if (first == std::string::npos) return {};
  key = key.substr(first, kBlendNameLimit);
  return key.substr(0, key.find_last_not_of(' ') + 1);
}

BlendSet Trimmed(BlendSet set) {
  if (set.colours.size() > kMaxBlendColours) set.colours.resize(kMaxBlendColours);
  // The stored form keeps the mode in the top byte. Masking it off leaves each colour as plain
  // 0x00BBGGRR.
  for (uint32_t& colour : set.colours) colour &= 0xFFFFFF;
  return set;
}

}  // namespace

const std::vector<uint32_t>& ProposedBlendColours() {
  static const std::vector<uint32_t> kColours = {0x0000FF, 0x00C0FF, 0x00C000, 0xFF0000, 0xFF00FF};
  return kColours;
}

std::string_view DepthText(int depth) {
  static constexpr std::string_view kTexts[] = {
      "Useless",
      "Minimal color depth, not very pretty",
      "Lower Color Depth, good for slow PCs",
      "Low Color Depth, good for slow PCs",
      "Medium color depth (default)",
      "High Color depth",
      "Highest recommended color depth",
      "High Color Depth, nice on a fast PC",
      "Maximum color depth, nice on a fast PC",
  };
  // Out-of-range depths take the nearest end: -1 gives the first text and 9 the last.
  return kTexts[std::clamp(depth, 0, kMaxDepth)];
}

std::string ColourText(uint32_t colour) {
  char text[8];
  // Red is the low byte, so 0x0000FF gives "#ff0000".
  std::snprintf(text, sizeof text, "#%02x%02x%02x", unsigned(colour & 0xFF), unsigned(colour >> 8 & 0xFF),
                unsigned(colour >> 16 & 0xFF));
  return text;
}

std::string BuildFadeTag(const BlendSet& set) {
  std::string tag = set.mode == BlendMode::Alternating ? "<alt " : "<fade ";
  size_t count = std::min(set.colours.size(), kMaxBlendColours);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) tag += ',';
    tag += ColourText(set.colours[i]);
  }
  return tag + ">";
}

std::string_view FadeCloseTag(BlendMode mode) { return mode == BlendMode::Alternating ? "</alt>" : "</fade>"; }

std::string FormatBlendSet(const BlendSet& set) {
  std::string text;
  size_t count = std::min(set.colours.size(), kMaxBlendColours);
  for (size_t i = 0; i < count; ++i) {
    char value[16];
    uint32_t colour = set.colours[i] & 0xFFFFFF;
    if (i == 0) {
      // Only the first value carries the mode in bits 24-31. A set with mode value 1 and colours
      // 0x0000FF, 0x00C000 gives "0x010000FF,0x00C000,".
      std::snprintf(value, sizeof value, "0x%08lX,", static_cast<unsigned long>(colour | uint32_t(set.mode) << 24));
    } else {
      std::snprintf(value, sizeof value, "0x%06lX,", static_cast<unsigned long>(colour));
    }
    text += value;
  }
  return text;
}

BlendSet ParseBlendSet(std::string_view text) {
  BlendSet set;
  size_t at = 0;
  while (set.colours.size() < kMaxBlendColours && at < text.size()) {
    while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at]))) ++at;
    if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") at += 2;
    size_t start = at;
    uint64_t value = 0;
    // At most 8 hex digits are taken per value, so the value fits in 32 bits. A longer run leaves
    // a digit where the comma must be, which ends the list.
    while (at < text.size() && IsHexDigit(static_cast<unsigned char>(text[at])) && at - start < 8) {
      value = value << 4 | uint64_t(HexDigitValue(static_cast<unsigned char>(text[at++])));
    }
    while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at]))) ++at;
    // A value counts only when a comma follows it, so "0x010000FF,0x00C000" yields just the first
    // colour. An empty field also ends the list.
    if (at == start || at >= text.size() || text[at] != ',') break;
    ++at;
    if (set.colours.empty()) {
      // The mode is taken from the first value alone.
      uint32_t mode = uint32_t(value >> 24) & 0xFF;
      set.mode = mode <= 3 ? static_cast<BlendMode>(mode) : BlendMode::Blended;
    }
    set.colours.push_back(uint32_t(value) & 0xFFFFFF);
  }
  return set;
}

int BlendText(std::string& text, size_t capacity, bool allowServerTag, const BlendSet& set, int depth,
              const RenderRules& rules) {
  // An empty set leaves the text alone, but still fails when the text and its terminator do not
  // fit.
  if (set.colours.empty()) return text.size() < capacity ? 0 : -1;
  const bool tagMode = set.mode == BlendMode::Blended || set.mode == BlendMode::Alternating;
  if (tagMode && allowServerTag) {
    std::string tag = BuildFadeTag(set);
    // The strict < keeps a byte for the terminator, and kCloseTagRoom reserves room for the
    // closing tag.
    if (tag.size() + text.size() + kCloseTagRoom < capacity) {
      text = tag + text + std::string(FadeCloseTag(set.mode));
      return 0;
    }
  }
  // Renders into a zero-filled buffer of capacity bytes. The result is cut at the first NUL after
  // rendering.
  std::string out(capacity, '\0');
  if (RenderColours(out.data(), text, capacity, std::span(set.colours).first(std::min(set.colours.size(), kMaxBlendColours)),
                    set.mode, depth, rules) != 0) {
    return -1;
  }
  out.resize(std::char_traits<char>::length(out.c_str()));
  text = std::move(out);
  return 0;
}

BlendSet UserBlend::Set() const {
  std::lock_guard<std::mutex> lock(lock_);
  return set_;
}

void UserBlend::SetSet(BlendSet set) {
  set = Trimmed(std::move(set));
  std::lock_guard<std::mutex> lock(lock_);
  set_ = std::move(set);
}

int UserBlend::Depth() const {
  std::lock_guard<std::mutex> lock(lock_);
  return depth_;
}

void UserBlend::SetDepth(int depth) {
  std::lock_guard<std::mutex> lock(lock_);
  depth_ = std::clamp(depth, 0, kMaxDepth);
}

std::string UserBlend::Name() const {
  std::lock_guard<std::mutex> lock(lock_);
  return name_;
}

void UserBlend::SetName(std::string_view name) {
  std::string key = BlendKey(name);
  std::lock_guard<std::mutex> lock(lock_);
  name_ = std::move(key);
}

bool UserBlend::AutoShow() const {
  std::lock_guard<std::mutex> lock(lock_);
  return autoShow_;
}

void UserBlend::SetAutoShow(bool on) {
  std::lock_guard<std::mutex> lock(lock_);
  autoShow_ = on;
}

std::string UserBlend::FadeTag() const { return BuildFadeTag(Set()); }

void UserBlend::SetRules(const RenderRules& rules) {
  std::lock_guard<std::mutex> lock(lock_);
  rules_ = rules;
}

bool UserBlend::Blend(std::string& text, size_t capacity, bool allowServerTag) {
  BlendSet set;
  int depth;
  RenderRules rules;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // Copies are taken under the lock, so rendering a long line runs without holding it.
    set = set_;
    depth = depth_;
    rules = rules_;
  }
  return BlendText(text, capacity, allowServerTag, set, depth, rules) == 0;
}

void UserBlend::Load(const IniFile& ini) {
  SetDepth(ini.ReadInt(kOptions, "Depth", kDefaultDepth));
  SetAutoShow(ini.ReadInt(kOptions, "AutoBlend", 1) != 0);
  LoadSet(ini, "");
}

void UserBlend::LoadSet(const IniFile& ini, std::string_view name) {
  std::string key = BlendKey(name);
  // A saved set found in [Blend] becomes current. Its trimmed form is written back as [Options]
  // Blend and BlendName, so the next Load starts from it. Otherwise the set last kept in [Options]
  // is read again.
  if (!key.empty() && ini.HasKey(kNamedSets, key.c_str())) {
    BlendSet set = ParseBlendSet(ini.ReadString(kNamedSets, key.c_str(), "", kStoredSetCapacity));
    SetSet(set);
    SetName(key);
    ini.WriteString(kOptions, "Blend", FormatBlendSet(Set()));
    ini.WriteString(kOptions, "BlendName", key);
    return;
  }
  SetSet(ParseBlendSet(ini.ReadString(kOptions, "Blend", "", kStoredSetCapacity)));
  SetName(ini.ReadString(kOptions, "BlendName", "", kBlendNameLimit + 1));
}

std::vector<std::string> UserBlend::SavedNames(const IniFile& ini) { return ini.KeyNames(kNamedSets); }

bool UserBlend::Save(const IniFile& ini) const {
  BlendSet set = Set();
  std::string name = Name();
  bool ok = ini.WriteInt(kOptions, "Depth", Depth());
  // Each write is called before "&& ok", so a failure does not skip the later writes. The result
  // is false if any write failed.
  ok = ini.WriteString(kOptions, "Blend", FormatBlendSet(set)) && ok;
  ok = ini.WriteString(kOptions, "BlendName", name) && ok;
  ok = ini.WriteInt(kOptions, "AutoBlend", AutoShow() ? 1 : 0) && ok;
  if (!name.empty()) {
    // With a name set, an empty colour list deletes that saved set instead of storing an empty
    // one.
    ok = (set.colours.empty() ? ini.DeleteKey(kNamedSets, name.c_str())
                              : ini.WriteString(kNamedSets, name.c_str(), FormatBlendSet(set))) &&
         ok;
  }
  return ok;
}
