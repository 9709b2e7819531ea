/*
 * Builds the command lines for the webcam viewer and uploader programs and opens them on worker
 * threads, so the caller does not wait for the shell. The viewer starts at once from a
 * ViewerLaunch. The uploader first passes Start, which sets a shared running flag. Work then runs
 * on a worker: it fetches the uploader page, picks a token from the page or the room, prints any
 * notice, launches the program and clears the flag. Each job holds its own shared_ptr to that
 * flag.
 */
#include "session/webcam_launch.h"

#include <new>
#include <utility>

#include "core/display.h"
#include "core/text_format.h"
#include "net/workers.h"
#include "platform/ask.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/window_find.h"
#include "protocol/http_client.h"
#include "webcam/uploader/uploader_session.h"
#include "webcam/viewer/viewer_session.h"

namespace {

// A value for a key="value" command line: without double quotes (the
// programs end a value at the next one; a backslash means nothing to them),
// cut to the `kept` characters the program keeps of it.
std::string CommandLineValue(std::string_view value, size_t kept) {
  std::string out;
  for (char c : value) {
    // The limit counts kept characters, so removed quotes do not use it up: with kept 3, a"bcd
    // gives abc.
    if (out.size() == kept) break;
    if (c != '"') out += c;
  }
  return out;
}

std::string ViewerValue(std::string_view value) { return CommandLineValue(value, kViewerValueChars); }
std::string UploaderValue(std::string_view value) { return CommandLineValue(value, kUploaderValueChars); }

// Only the part before the first :: is passed; a room name without it is passed whole.
std::string_view RoomDisplayName(std::string_view room) { return room.substr(0, room.find("::")); }

constexpr char kTokenMarker[] = "UplDlg.Token=\"";
constexpr size_t kMaxPageToken = 99;   // a page's token is shorter than 100 bytes
constexpr size_t kMaxRoomToken = 98;   // the room's token is shorter than 99 bytes
// The uploader page is small; more than this is not read.
constexpr size_t kUploaderPageLimit = 256 * 1024;

struct Launch {
  std::string path;
  std::string args;
};

void LaunchWork(void* argument) {
  // From here the worker owns the Launch and frees it on return.
  std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
  if (platform::ShellOpen(launch->path, launch->args)) return;
  const long error = platform::LastFileError();
  // On failure, the error text and number are shown with the path as the title.
  platform::Ask(platform::FileErrorText(error) + "\n[Error " + std::to_string(error) + "]\n", launch->path);
}

}  // namespace

std::string ViewerArguments(const ViewerLaunch& launch) {
  const bool hasToken = !launch.token.empty();
  // The chat name is passed only when there is a room token. e is 22 with AllowAdult, else 15.
  return FormatString("e=\"%s\" g=\"%s\" r=\"%s\" t=\"%s\" u=\"%s\"", launch.allowAdult ? "22" : "15",
                      ViewerValue(launch.target).c_str(), ViewerValue(RoomDisplayName(launch.room)).c_str(),
                      ViewerValue(launch.token).c_str(), hasToken ? ViewerValue(launch.chatName).c_str() : "");
}

std::string RoomWebcamToken(std::string_view entryValue) {
  // A value of exactly "0" gives an empty token, which also drops the chat name from the viewer's
  // arguments.
  return entryValue == "0" ? std::string() : std::string(entryValue);
}

std::string UploaderArguments(uintptr_t mainWindow, std::string_view chatName, std::string_view token) {
  // The window handle goes out as a decimal number so the uploader can address its reports to the
  // main window.
  return FormatString("y=\"%lu\" u=\"%s\" t=\"%s\"", static_cast<unsigned long>(mainWindow),
                      UploaderValue(chatName).c_str(), UploaderValue(token).c_str());
}

std::optional<std::string> FindUploaderToken(std::string_view page) {
  // Each marker is tried in turn. A token longer than 99 bytes is skipped in favour of the next
  // marker, but a marker with no closing quote ends the search with nothing.
  for (size_t at = page.find(kTokenMarker); at != std::string_view::npos; at = page.find(kTokenMarker, at + 1)) {
    // sizeof counts the terminating NUL, hence the minus one.
    const size_t start = at + sizeof kTokenMarker - 1;
    const size_t end = page.find('"', start);
    if (end == std::string_view::npos) return std::nullopt;
    if (end - start <= kMaxPageToken) return std::string(page.substr(start, end - start));
  }
  return std::nullopt;
}

UploaderTokenChoice ChooseUploaderToken(const std::optional<std::string>& pageToken, std::string_view roomToken) {
  // A page token wins with no notice. A room token of at most 98 bytes is the fallback, with a
  // warning. Otherwise there is no token and an error line.
  if (pageToken) return {pageToken, {}};
  if (!roomToken.empty() && roomToken.size() <= kMaxRoomToken)
    return {std::string(roomToken),
            "*** webcam UplDlg.Token not found\r\n"
            "\x1b[x1mReverting to alternative webcam token.  If your cam fails with 'invalid token' close Beamor "
            "then re-enter the room and try again.  If the error persists, the webcam servers may be temporarily "
            "unavailable.\r\n"};
  return {std::nullopt, "*** Webcam UplDlg.Token not found\r\n"};
}

std::string UploaderWindowProperty(std::string_view chatName) { return "BeamorUn" + std::string(chatName); }

platform::Window FindUploader(std::string_view chatName) {
  return platform::FindDialogWithProperty(kUploaderTitle, UploaderWindowProperty(chatName));
}

std::string CompanionPath(std::string_view programPath, std::string_view name) {
  const size_t slash = programPath.find_last_of("\\/");
  // Keeps everything up to and including the last slash or backslash; a bare file name gives just
  // name.
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : programPath.substr(0, slash + 1);
  return std::string(folder) + std::string(name);
}

bool StartCompanion(std::string path, std::string args) {
  // Until StartWorker succeeds the Launch is freed here; after that the worker owns it.
  auto* launch = new (std::nothrow) Launch{std::move(path), std::move(args)};
  if (!launch) return false;
  if (StartWorker(LaunchWork, launch)) return true;
  delete launch;
  return false;
}

bool StartWebcamViewer(const ViewerLaunch& launch) {
  return StartCompanion(CompanionPath(platform::ProgramFilePath(), kViewerFile), ViewerArguments(launch));
}

// One fetch's request plus the running flag it must clear when done.
struct UploaderStarter::Job {
  UploaderRequest request;
  std::shared_ptr<std::atomic<bool>> running;
};

bool UploaderStarter::Start(bool inRoom, UploaderRequest request) {
  if (!inRoom) {
    platform::Ask(kUploaderNeedsRoom, kUploaderNeedsRoomTitle);
    return false;
  }
  const platform::Window window = request.window;
  // exchange sets the flag and reports whether a fetch was already running, so two quick calls
  // cannot both start one.
  if (running_->exchange(true)) {
    ChatPrint(window, LineStyle::Error, std::string(kUploaderBusy) + "\r\n");
    return false;
  }
  auto* job = new (std::nothrow) Job{std::move(request), running_};
  if (job && StartWorker(Work, job)) return true;
  // Deleting a null job does nothing. The flag is cleared so a later attempt can run.
  delete job;
  *running_ = false;
  ChatPrint(window, LineStyle::Error, std::string(kUploaderNotStarted) + "\r\n");
  return false;
}

void UploaderStarter::Work(void* argument) {
  std::unique_ptr<Job> job(static_cast<Job*>(argument));
  const UploaderRequest& request = job->request;
  HttpRequest page;
  page.path = kUploaderPagePath;
  page.cookie = request.cookie;
  const HttpReply reply = FetchHttp(request.window, request.host, page, kUploaderPageLimit, "get the webcam token");
  const UploaderTokenChoice choice = ChooseUploaderToken(FindUploaderToken(reply.text), request.roomToken);
  if (!choice.notice.empty()) ChatPrint(request.window, LineStyle::Error, choice.notice);
  // The flag is cleared only after the launch attempt, so the uploader stays unavailable for the
  // whole fetch.
  if (choice.token)
    StartCompanion(CompanionPath(platform::ProgramFilePath(), kUploaderFile),
                   UploaderArguments(reinterpret_cast<uintptr_t>(request.window), request.chatName, *choice.token));
  *job->running = false;
}
