#pragma once
// The emotes of the program: the tables of "emotions.dat" beside the
// program, the [Emote] settings, the expansion of an emote with the
// program's macros and random words, the ':' form of the input line and
// saving. Used on the window's thread only (the input line and the Emotes
// windows).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extras/emote_expansion.h"
#include "extras/emote_file.h"
#include "extras/emote_save.h"
#include "extras/mt19937.h"
#include "session/outgoing_line.h"

inline constexpr char kEmoteSection[] = "Emote";
inline constexpr char kEmoteGenderKey[] = "Gender";
inline constexpr char kEmoteCloseKey[] = "Close";

// What the emotes ask of the program.
class EmoteHost {
 public:
  virtual ~EmoteHost() = default;
  // Anonymous mode (on from the anon command until the chat ends): emotes
  // are not expanded, an emote is sent as its bare name.
  virtual bool Anonymous() = 0;
  // An emote could not be expanded: the warning beep.
  virtual void Beep() = 0;
};

// Sends `text` to the room as an emote; false when it was not sent.
using EmoteSender = std::function<bool(std::string_view text)>;

// What the ':' form made of a line.
enum class EmoteLineOutcome {
  ChatText,  // not an emote: the caller sends the line as chat text
  Sent,      // sent as an emote
  NotSent,   // nothing was sent (nothing to send, a failed expansion, or the send failed)
};

class Emotes {
 public:
  // `folder` holds "emotions.dat" ("" for the current folder); `macros` is
  // the program's macro expander and must be given.
  Emotes(std::string folder, EmoteHost& host, MacroExpander macros);

  // Reads [Emote] Gender (3, unset, when absent) and, unless the tables are
  // loaded, the file; a missing or unreadable file leaves them empty.
  void Load();
  void Unload();
  // Unload and Load: edits to the file take effect at once.
  void Reload();
  const EmoteTables& Tables() const { return tables_; }
  // The emote names of the file as it is now, in file order (the ':' word
  // completion).
  std::vector<std::string> Names();

  // [Emote] Gender as last loaded (an EmoteGender), and choosing one (stored).
  int Gender() const { return gender_; }
  void SetGender(int gender);
  // [Emote] Close: the Emotes window closes after an emote is sent.
  bool CloseAfterSelection() const;
  void SetCloseAfterSelection(bool close);

  // Expands emote `name` for `target` ("" for none) with the loaded tables and
  // `gender`. In anonymous mode nothing is expanded: the result is the name.
  ExpandedEmote Expand(std::string_view name, std::string_view target, int gender);

  // The ':' form of the input line, for a line that begins with ':': a
  // smiley-led line is chat text; ": text" is sent as an emote as typed;
  // ":name target" reloads the tables and sends the expanded emote (a failed
  // expansion beeps and sends nothing; no such emote sends the text after
  // ':' as typed).
  EmoteLineOutcome TakeLine(std::string_view line, const EmoteSender& send);

  // Saves `lines` as the file's emotes (SaveEmotes), then reloads the tables.
  EmoteSave Save(const std::vector<std::string>& lines);

  EmoteHost& Host() { return host_; }
  const std::string& Folder() const { return folder_; }
  std::string FilePath() const { return EmoteFilePath(folder_, kEmoteFileName); }

 private:
  std::string folder_;
  EmoteHost& host_;
  MacroExpander macros_;
  bool loaded_ = false;
  int gender_ = kGenderUnset;
  EmoteTables tables_;
  std::optional<Mt19937> random_;  // seeded on first use from the tick count
};
