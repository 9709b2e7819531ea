#pragma once
// The macro expander: before a line is sent, the user's replacements, the
// markup tags and the "%NAME%"-style variables are replaced, pass after pass,
// until nothing changes or the pass limit is reached.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/outgoing_line.h"
#include "session/replacement_list.h"

// The expander gives up after this many passes.
inline constexpr int kMacroPassLimit = 1000;

inline constexpr std::string_view kMacroLoopNotice = "Macro expansion terminated, check your macros for loops";
inline constexpr std::string_view kMacroOverflowNotice =
    "Macro expansion stopped, the expanded line would be too long";
inline constexpr std::string_view kProductHomePage = "http://www.corvelle.net/";
inline constexpr std::string_view kAddressWarningTitle = "Verify";
inline constexpr std::string_view kAddressWarning =
    "SECURITY WARNING\nYou are seeing this message because you have selected a\n"
    "function or command that can reveal your IP Address.\n\n"
    "Making your internet IP address public will expose your\n"
    "PC to attack by hackers. If your computer is vulnerable\n"
    "or if you do not have a firewall or security updates you\n"
    "might be better off giving your IP only to friends.\n\n"
    "Are you sure you want everyone to see your IP address?\n";

// A user of the room as the name lists see it.
struct MacroRoomUser {
  std::string name;
  bool isFriend = false;   // a buddy, or highlighted as a temporary friend
  bool struckOut = false;  // struck out as a temporary ignore
};

// The live values of the variables, asked while a line is expanded (on the
// thread that expands it). Every answer is the source's own: an empty text
// stands for the variable's default ("the room", "everyone", ...).
class MacroSources {
 public:
  virtual ~MacroSources() = default;
  virtual std::string Room() const = 0;             // "%ROOM%"; empty: "the room"
  virtual std::string NextRoom() const = 0;         // "%DEST%"
  virtual std::string PreviousRoom() const = 0;     // "%PREV%"
  virtual std::string ChatName() const = 0;         // "%NAME%"
  virtual std::string Followed() const = 0;         // "%WHOM%"
  virtual std::string SelectedUser() const = 0;     // "%USER%"; empty: "everyone"
  virtual std::string LastIgnoreDays() const = 0;   // "%IDAY%"
  virtual std::string LastIgnoredUser() const = 0;  // "%IUSR%"
  virtual int IgnoreCount() const = 0;              // "%ICNT%"
  // The room's users in display order ("%RCNT%", "%LIST%", "%BUDS%").
  virtual std::vector<MacroRoomUser> RoomUsers() const = 0;
  // The ignored users in the room ("%LCNT%", "%LUSR%").
  virtual std::vector<std::string> IgnoredInRoom() const = 0;
  // The text typed into the "%ASK%" question box; nothing when cancelled.
  virtual std::optional<std::string> AskText() = 0;
  // The security question before "%HOST%" (ConfirmRevealAddress).
  virtual bool RevealAddress() = 0;
  // The user's IP address text for "%HOST%".
  virtual std::string AddressText() const = 0;
  // The HTTP server's address "host:port", or empty while its access is off.
  virtual std::string ServerAddress() const = 0;
  // [Options] ResolveIP, the host patterns.
  virtual std::string HostPatterns() const = 0;
  // The dotted address of `host`, or nothing when it cannot be resolved.
  virtual std::optional<std::string> ResolveHost(std::string_view host) = 0;
  // The personality's replacements, applied once before the passes.
  virtual std::vector<Replacement> PersonalityEntries() const = 0;
  // A notice for the chat display (the loop and overflow messages).
  virtual void Notice(std::string_view text) = 0;
};

// `host` when it is a dotted address (written back in dotted form), else nothing.
std::optional<std::string> DottedHost(std::string_view host);

// Expands `text` in place; the result stays below `capacity` bytes. With
// `useUserEntries` false only the write-protected entries of the list (the
// tags) apply, and no personality; the variables always do. Fails, leaving
// `text` unchanged, when the text is 4 x capacity or longer, when a
// replacement would make it reach 2 x capacity (noticed as the overflow
// message), when a question box is cancelled, or when the result does not fit.
// After the pass limit the loop message is noticed and the text as expanded
// so far is used. Finally the host patterns are applied.
bool ExpandMacros(std::string& text, size_t capacity, bool useUserEntries, const ReplacementList& list,
                  MacroSources& sources);

// The composer's expander over the list and the sources, user entries on.
// Both must outlive the function.
MacroExpander MacrosForComposer(const ReplacementList& list, MacroSources& sources);

// Asks the security question (kAddressWarning, title "Verify", Yes/No). With
// `remember` the answer is kept and given again, without asking, for the rest
// of the run.
bool ConfirmRevealAddress(bool remember);
// Forgets a remembered answer (tests).
void ForgetAddressAnswer();
