#pragma once
// Starting the webcam programs: Lumeni shows another user's webcam, Beamor
// broadcasts the user's own. Both are started through the shell from the
// program's folder with key="value" command lines; the program neither waits
// for nor watches them. Beamor reports its state back with message 17 (see
// ui/app_messages.h); while it runs for the Chat ID it can be found by its
// window.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/service_hosts.h"
#include "platform/post.h"

// ---- The viewer -----------------------------------------------------------------

inline constexpr char kViewerFile[] = "Lumeni.exe";

// What Lumeni's command line carries.
struct ViewerLaunch {
  bool allowAdult = false;  // [Options] AllowAdult
  std::string target;       // the user whose webcam to show
  std::string room;         // the current room's text
  std::string token;        // the last room join's webcam token (RoomWebcamToken)
  std::string chatName;     // the user's Chat ID
};
// e="22" (adult content allowed) or "15", g= the target, r= the room cut
// before its first "::", t= the token, u= the Chat ID when there is a token
// and "" otherwise, in the form e="%s" g="%s" r="%s" t="%s" u="%s". A double
// quote in a value (a name from the service or from another user) is dropped,
// so a value can neither end early nor add a key of its own; a value is cut
// to the 99 characters Lumeni keeps. A backslash stays: the programs read
// their command line as it stands, so it escapes nothing.
std::string ViewerArguments(const ViewerLaunch& launch);

// The webcam token of a room entry's value: "0" is no token.
std::string RoomWebcamToken(std::string_view entryValue);

// ---- The uploader ---------------------------------------------------------------

inline constexpr char kUploaderFile[] = "Beamor.exe";
inline constexpr char kUploaderTitle[] = "Beamor";
inline constexpr char kUploaderPagePath[] = "/c/webcam/uploader.html";

// y="%lu" u="%s" t="%s": the main window's handle, the Chat ID and the token
// (double quotes dropped and values cut to the 99 characters Beamor keeps,
// as for the viewer).
std::string UploaderArguments(uintptr_t mainWindow, std::string_view chatName, std::string_view token);

// The token on the uploader page: the text between "UplDlg.Token=\"" and the
// next double quote, when shorter than 100 bytes (the first such one). The
// whole page received so far is searched, so a token that arrived in two
// pieces is found; a token whose closing quote has not arrived is not one yet.
std::optional<std::string> FindUploaderToken(std::string_view page);

// The token Beamor gets at the end of the page, and what the chat display is
// told: the page's token; else the room's token when there is one shorter
// than 99 bytes, with the notice that it is used instead; else none, with
// the notice that none was found.
struct UploaderTokenChoice {
  std::optional<std::string> token;
  std::string notice;  // whole lines, each ending in CR LF; "" for none
};
UploaderTokenChoice ChooseUploaderToken(const std::optional<std::string>& pageToken, std::string_view roomToken);

// The box shown when the uploader is asked for before the user entered a
// room, and its title.
inline constexpr char kUploaderNeedsRoom[] =
    "Corvelle can not start the webcam image sender\nuntil you choose your chat name and enter a room.\n\n"
    "Please login and join a room, then try again.";
inline constexpr char kUploaderNeedsRoomTitle[] = "Corvelle";
// Said when the uploader is asked for while its page is being fetched, and
// when no worker could start the fetch.
inline constexpr char kUploaderBusy[] = "*** The webcam sender is being started already, please wait a moment.";
inline constexpr char kUploaderNotStarted[] = "*** The webcam sender could not be started: no worker is free.";

// The window property by which a running Beamor marks its window for
// `chatName`: "BeamorUn" + the name (Beamor names it the same way).
std::string UploaderWindowProperty(std::string_view chatName);

// The Beamor window running for `chatName`: the top-level dialog titled
// "Beamor" that carries UploaderWindowProperty(chatName); nullptr for none.
platform::Window FindUploader(std::string_view chatName);

// ---- Starting them --------------------------------------------------------------

// The file `name` in the folder of the program file `programPath`.
std::string CompanionPath(std::string_view programPath, std::string_view name);

// Starts `path` with `args` through the shell on a worker. When the shell
// fails, the system's text for the error and "[Error N]" are shown in a box
// titled with `path`. False when no worker could be started.
bool StartCompanion(std::string path, std::string args);

// Starts Lumeni for `launch` from the program's folder.
bool StartWebcamViewer(const ViewerLaunch& launch);

// What fetching the uploader page needs, read on the user-interface thread.
struct UploaderRequest {
  platform::Window window = nullptr;  // the main window: reports go to its display, Beamor reports to it
  ServiceHost host;                   // the service's web host
  std::string cookie;                 // the login cookie
  std::string chatName;
  std::string roomToken;              // the last room join's token ("" for none)
};

// The uploader command. Before the user entered a room it only shows the
// kUploaderNeedsRoom box. Otherwise it fetches the uploader page on a worker
// and starts Beamor with the token chosen by ChooseUploaderToken, writing the
// notices into the window's display. One fetch at a time: while one runs the
// command is unavailable and another start is refused with kUploaderBusy.
// Returns whether a fetch started.
class UploaderStarter {
 public:
  bool Start(bool inRoom, UploaderRequest request);
  // The uploader command is available (no fetch is running).
  bool Available() const { return !running_->load(); }

 private:
  struct Job;
  static void Work(void* argument);
  // Shared with the worker, which may outlive the starter.
  std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(false);
};
