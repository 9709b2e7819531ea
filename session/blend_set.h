#pragma once
// The rainbow of the user's own lines: the blend set (up to 32 colours and a
// mode), the colour depth, and the choice between a server-side fade or
// alternating-colour tag and colouring the text locally, one colour escape per
// character. Kept in [Options] Blend, BlendName, Depth and AutoBlend, and in
// the named sets of section [Blend].
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "session/colour_render.h"
#include "session/outgoing_line.h"

class IniFile;

inline constexpr size_t kMaxBlendColours = 32;
inline constexpr size_t kBlendNameLimit = 32;
inline constexpr int kMaxDepth = 8;
inline constexpr int kDefaultDepth = 4;

struct BlendSet {
  std::vector<uint32_t> colours;  // 0x00BBGGRR, at most kMaxBlendColours
  BlendMode mode = BlendMode::Blended;
  bool operator==(const BlendSet&) const = default;
};

// The colours the Blender proposes for an empty list: red, orange, green,
// blue, magenta.
const std::vector<uint32_t>& ProposedBlendColours();

// The depth texts of the Blender's slider, for depth 0..8.
std::string_view DepthText(int depth);

// "#rrggbb" of a colour 0x00BBGGRR (the fade tag's form and the Blender's list).
std::string ColourText(uint32_t colour);

// The tag sent in front of a server-side blend: "<alt " for Alternating, else
// "<fade ", then "#rrggbb" for each colour separated by ",", then ">".
std::string BuildFadeTag(const BlendSet& set);
// The closing tag: "</alt>" for Alternating, else "</fade>".
std::string_view FadeCloseTag(BlendMode mode);

// The stored form: each value followed by ",", the first "0x%08lX" with the
// mode in its top byte, the others "0x%06lX".
std::string FormatBlendSet(const BlendSet& set);
// Reads the stored form: a value is taken only when a "," follows it; at most
// 32 colours; a mode byte above 3 reads as Blended. Anything else ends the list.
BlendSet ParseBlendSet(std::string_view text);

// The rainbow form of `text` with `set` at `depth`, fitting `capacity` bytes
// with the terminator. Blended and Alternating sets go as the server-side tag
// around the text when `allowServerTag` and the tag, the text and 7 bytes fit;
// otherwise the text is coloured locally (RenderColours). An empty set leaves
// the text as it is. Returns 0, or -1 (text unchanged) when it cannot fit.
int BlendText(std::string& text, size_t capacity, bool allowServerTag, const BlendSet& set, int depth,
              const RenderRules& rules = {});

// The user's blend set, depth and Blender options, shared by the
// user-interface thread (the Blender, the composer) and readers on other
// threads. Every member takes the object's lock.
class UserBlend : public LineBlender {
 public:
  BlendSet Set() const;
  void SetSet(BlendSet set);   // colours cut to 32
  int Depth() const;
  void SetDepth(int depth);    // clamped to 0..8
  std::string Name() const;
  // The name as a key of [Blend] holds it: without '=' and control bytes,
  // blanks trimmed at both ends and '[' or ';' in front, cut to 32 characters.
  void SetName(std::string_view name);
  bool AutoShow() const;
  void SetAutoShow(bool on);
  // The fade tag of the current set (rebuilt on every change).
  std::string FadeTag() const;
  // Rules for local rendering (code-page translation).
  void SetRules(const RenderRules& rules);

  // LineBlender: BlendText with the current set and depth.
  bool Blend(std::string& text, size_t capacity, bool allowServerTag) override;

  // Reads [Options] Depth and AutoBlend, then LoadSet("").
  void Load(const IniFile& ini);
  // Makes the set called `name` in [Blend] current and writes [Options] Blend
  // and BlendName; with an empty or unknown name the current [Options] Blend
  // is read (a missing one gives an empty set).
  void LoadSet(const IniFile& ini, std::string_view name);
  // The names of the saved sets.
  static std::vector<std::string> SavedNames(const IniFile& ini);
  // Writes [Options] Depth, Blend, BlendName and AutoBlend, and the named set
  // under [Blend] (an empty list removes that name).
  bool Save(const IniFile& ini) const;

 private:
  mutable std::mutex lock_;
  BlendSet set_;
  int depth_ = kDefaultDepth;
  std::string name_;
  bool autoShow_ = true;
  RenderRules rules_;
};
