#pragma once
// The events interface of a chat connection: everything the protocol layer
// tells the rest of the program, and the few things it asks of it.
//
// The protocol parses and emits; it never decides what to show, filter, count
// or play. Each incoming handler turns its packet into one typed event below
// and calls the connection's ChatEvents; the session (session/chat_client.h)
// implements it with the ignore gate, the filters, the user and buddy lists,
// the sounds, the transcript and the display. Tests of a handler record the
// events (tests/support/recording_events.h); tests of the session feed it
// events without packets.
//
// Threads: the incoming events and SessionMoment arrive on the chat session
// thread, one at a time, in the order of the stream; the local echo of the
// user's own lines (local_echo.h) is dispatched there too, in turn with the
// incoming packets. The questions
// (CategoryShown, AnonymousMode, ...) and MessageSent may come from any thread
// that sends a request. An implementation guards its own state accordingly and
// never blocks the caller on the user-interface thread.
//
// Lifetime: the texts of an event (std::string_view) point into the packet
// record and are valid only during the call; an implementation copies what it
// keeps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PacketCategory;

// Where an event came from.
struct EventOrigin {
  // The display category of the dispatch entry that took the packet (it
  // decides whether and how the event is shown).
  const PacketCategory& category;
  // The packet's payload length: the filtered-lines meter counts it when the
  // event is filtered.
  size_t payloadLength;
};

// Moments of a chat session that several subsystems follow (window state,
// room state, repeat-test history, quiet mode).
enum class SessionEvent {
  Started,          // the session thread began (before connecting)
  ReceiveStarting,  // connected and logged on: room state, rejoin flags, quiet mode and repeat history reset
  ReceiveEnded,     // the receive loop ended: repeat history and room authorisation cleared
  Ended,            // the socket is closed: room and window state reset
  LoggedIn,         // the chat login completed (published by the session after LoggedIn)
};

// Room text, an emote or a thought (the origin's category says which).
struct RoomTextEvent {
  std::string_view user;
  std::string_view room;
  std::string_view text;   // as it came, markup and escapes included
  std::string_view extra;  // YCHT field 4, "" when absent
  bool ownLine;            // a local echo of the user's own line
};

// A user of a room's user list.
struct RoomUser {
  std::string_view name;
  int flags;  // 16 and 32 as the protocol marks them (webcam, voice)
};

// The user entered a room (or the server moved or refreshed the room), or the
// server sent a room's user list without the room's properties. YCHT
// RoomEntry with a property string or a list of two or more users (or of the
// user alone, for the room the user asked for); YMSG EnterRoom with a room
// category or space.
//
// With `hasProperties` it is a room change (the session's room entry
// bookkeeping, with `mode`). Without, the user list is refilled; when also
// `askedFor`, the entry the user asked for came without its authorization
// code, and the session may ask the user whether to take it as the room
// change: the question is posted to the user-interface thread; this thread
// never waits for it. An ordinary arrival
// that crosses a join never arrives here: it is an Arrival.
struct RoomEntryEvent {
  std::string_view room;
  std::string_view title;
  std::string_view category;    // room category value ("" when none came)
  std::string_view space;       // room space value
  std::string_view voiceAuth;   // voice authorisation ("" when none)
  std::string_view webcamAuth;  // webcam authorisation ("" when none)
  bool hasProperties;           // the room's properties arrived (YCHT field 3, YMSG 128/129)
  bool refreshed;               // YCHT status 16: the server moved or refreshed the room
  int announcedUsers;           // the user count the server announced (YMSG 108, default 1)
  std::vector<RoomUser> users;  // the room's user list, in order
  // The entry's mode for the room change: 0 a normal entry; bit 1 the server
  // refreshed the room; bit 2 a re-entry after a forced move or a webcam
  // announcement (the rejoin flags). A non-zero mode is a silent re-entry;
  // bit 2 keeps the user list.
  int mode = 0;
  // Room changes were expected and the room is the one the user asked for
  // last (ChatSession::wantedRoom, without regard to case; a lobby the server
  // chose counts).
  bool askedFor = false;
};

// The server refused a room entry or a goto. YMSG EnterRoom with Denied, YMSG
// Goto, YCHT RoomEntry with a negative status. The protocol has already taken
// the expected room change off where the refusal ends an entry it asked for
// (every code but YCHT's -1); the session does not take it again.
//
// A YMSG entry refused with -15 (the room is not ready) is asked for again
// after one second, at most kMaxEntryRetries times in a row: then `retrying`
// is set and a ServiceNotice EntryRetry "Retrying room join" follows; when the
// retries are spent, `retrying` is clear and an EntryRetry notice says that
// the client gave up.
struct RoomRefusalEvent {
  enum class Kind { Entry, Goto };
  Kind kind;
  int code;               // the server's code (-35 full, -33 private, -15 not ready, ...)
  std::string_view text;  // the protocol's line, e.g. "*** Room entry to '%s' failed because %s.  (err: %d)"
  bool retrying;          // the protocol asks for the room again (code -15)
};

// How often in a row a room that is not ready is asked for again.
inline constexpr int kMaxEntryRetries = 3;

// A user arrived in the current room. YCHT RoomEntry (one user), YMSG
// EnterRoom without room properties (one event per user).
struct ArrivalEvent {
  std::string_view room;
  std::string_view user;
  int flags;  // 1, plus 16 / 32 for webcam and voice, plus 2 after a forced move
};

// A user left the room. YCHT Departure, YMSG LeaveRoom (one event per user).
struct DepartureEvent {
  std::string_view room;
  std::string_view user;
};

// A user's away status. YCHT Away, YMSG MsgrAway (status 1).
struct AwayEvent {
  std::string_view user;
  int code;                  // 0 back, 1..11 the away codes; missing or out of range counts as 10
  std::string_view message;  // the away message (code 10), "" when none
};

// One buddy's presence in a run of buddy status updates.
struct BuddyPresence {
  std::string_view user;
  int mode;      // 0: the buddy left; 1, 2: the buddy is on
  int presence;  // bits: 1 in games, 2 in chat, 4 on pager
};

// A run of buddy status updates, delivered together. YCHT BuddyStatus, YMSG
// Connect, Disconnect, MsgrBack, ChatLogOn, ChatLogOff.
struct BuddyStatusEvent {
  std::vector<BuddyPresence> buddies;
};

// A private message (or a file offered by one). YCHT PrivateMessage, YMSG
// PmYmsg, PmYcht, FileTransfer2.
struct PrivateMessageEvent {
  std::string_view sender;
  std::string_view recipient;
  std::string_view text;      // a file offer's address between the link escapes ESC "[lm" and ESC "[xlm"
  std::string_view session;   // YCHT: the last field's session value; "" in YMSG
};

// An invitation to a room. YCHT Invite, YMSG Invite.
struct InvitationEvent {
  std::string_view inviter;
  std::string_view invitee;  // "" in YCHT
  std::string_view room;
  std::string_view extra;    // YMSG room space (shown after "::" when a non-zero number)
  std::string_view message;  // "" when none came
};

// A notice of one user that is shown as a user line with a fixed text: YMSG
// VoiceInvite "!!! Sent you a voice invitation", ConferenceInvite "!!! Sent
// you a conference invitation", ConferenceClosed "!!! closed the conference",
// SysMessage a system message's text.
struct UserNoticeEvent {
  std::string_view user;
  std::string_view text;
};

// A notice of the service, shown as a line of its own (no user). The protocol
// writes the text; the session decides whether and where it is shown.
struct ServiceNoticeEvent {
  enum class Kind {
    RoomFull,           // YCHT RoomEntry without field 3: "*** The room %s is full, try /knock or /join %s"
    RoomRefresh,        // YCHT RoomEntry status 16: "Refreshing room list for %s"
    InviteFailed,       // YCHT Invite negative status, YMSG InviteFailed status -1
    LoginFailed,        // YMSG AuthResponse: "*** Login failed because %s" (code 13: the password is wrong)
    Disconnection,      // YMSG Disconnect status -1: "*** Yahoo sent you a disconnection notice *poof*"
    BuddyList,          // YMSG BudMessage, BuddyAdded, BuddyDeleted: the "!!! ..." buddy-list lines
    UnknownBuddyMode,   // YCHT BuddyStatus: "*** unknown buddymode, mode=%d user=%s"
    GamesLeft,          // YMSG GameLogout: "!!! %s leaves games" (the user is `user`)
    EntryRetry,         // YMSG EnterRoom -15: "Retrying room join", or the line that the retries stopped
    EntryNotice,        // YCHT RoomEntry with webcam data and an unexpected status: the server's text
  };
  Kind kind;
  std::string_view text;  // the whole line, without CR LF
  std::string_view user;  // the user the notice is about, "" when none
};

// A text of the server shown in the origin's category. YCHT Advert,
// BuddyMessage, Announcement, Command (an error text), Goto (not a user), Help,
// Logout; YMSG Logout.
struct ServerTextEvent {
  enum class Kind { Advert, BuddyMessage, Announcement, Error, NotUser, Help, Logout };
  Kind kind;
  uint32_t type;             // the packet type
  std::string_view payload;  // the payload as it came
};

// A dice result (YCHT Dice) or a back-channel line (YCHT Rumor, decoded).
struct SideTextEvent {
  enum class Kind { Dice, Rumor };
  Kind kind;
  std::string_view user;
  std::string_view text;
};

// A packet that no handler takes (the YCHT end-of-table handler), or one in a
// form its handler only dumps (a YCHT invitation of one field).
struct UnhandledPacketEvent {
  uint32_t type;
  std::string_view payload;
};

class ChatEvents {
 public:
  virtual ~ChatEvents() = default;

  // ---- Questions the protocol asks (any thread)

  // True when events of the category are shown at all: raw mode, a category
  // that is always shown, or its style's show value. The protocol asks it for
  // the packet log and before its debug reports of unhandled packets.
  virtual bool CategoryShown(const PacketCategory& category) = 0;
  // True while anonymous mode is on: outgoing text carries no client marker.
  virtual bool AnonymousMode() = 0;
  // The items of the client marker, each beginning with "~", in order.
  virtual std::vector<std::string> ClientMarkerItems() = 0;
  // True when the webcam uploader for the Chat ID runs on this machine.
  virtual bool UploaderRunning(std::string_view chatId) = 0;

  // ---- What the requests report (any thread)

  // A room text, emote or thought is being sent (the "sent" meter).
  virtual void MessageSent() = 0;

  // ---- The session thread

  // A moment of the session; the implementation lets every subsystem that
  // follows it know.
  virtual void SessionMoment(SessionEvent moment) = 0;
  // The protocol dropped a packet by its own rules (a name longer than 32
  // characters, a missing field, a count that does not match its list, a room
  // name of 64 characters or more): the filtered-lines meter grows by
  // origin.payloadLength. No other event of the packet comes.
  virtual void PacketFiltered(const EventOrigin& origin) = 0;

  // ---- Incoming events (the session thread)

  // Room text, an emote or a thought. The session passes it through the
  // category gate, the markup and the filters, counts it as received and shows
  // it as a line of its user.
  virtual void RoomText(const EventOrigin& origin, const RoomTextEvent& event) = 0;
  // The user entered a room: the room change and the user list follow it. A
  // room change (hasProperties) takes one expected room change off
  // (ChatSession::consumeRoomChange) in the session's bookkeeping; the
  // protocol has already set the room authorisation and taken the rejoin
  // flags into `mode`.
  virtual void RoomEntered(const EventOrigin& origin, const RoomEntryEvent& event) = 0;
  // A room entry or goto was refused. The expected room changes go down; the
  // session shows the refusal and continues the follow logic when no retry
  // comes.
  virtual void RoomRefused(const EventOrigin& origin, const RoomRefusalEvent& event) = 0;
  // A user arrived. The session detects a forced move of its own user, keeps
  // the user list and shows the arrival.
  virtual void Arrival(const EventOrigin& origin, const ArrivalEvent& event) = 0;
  // A user left; the user list and the follow target follow it.
  virtual void Departure(const EventOrigin& origin, const DepartureEvent& event) = 0;
  // A user went away or came back.
  virtual void AwayStatus(const EventOrigin& origin, const AwayEvent& event) = 0;
  // Buddies' presence changed.
  virtual void BuddyStatus(const EventOrigin& origin, const BuddyStatusEvent& event) = 0;
  // A private message arrived; the private-message rules accept, decline or
  // filter it.
  virtual void PrivateMessage(const EventOrigin& origin, const PrivateMessageEvent& event) = 0;
  // An invitation to a room arrived.
  virtual void Invitation(const EventOrigin& origin, const InvitationEvent& event) = 0;
  // A notice of one user, shown as that user's line.
  virtual void UserNotice(const EventOrigin& origin, const UserNoticeEvent& event) = 0;
  // A notice of the service (login failures, refused invitations, buddy-list
  // changes ...).
  virtual void ServiceNotice(const EventOrigin& origin, const ServiceNoticeEvent& event) = 0;
  // A text of the server (adverts, announcements, errors, help, logout).
  virtual void ServerText(const EventOrigin& origin, const ServerTextEvent& event) = 0;
  // A dice result or a back-channel line.
  virtual void SideText(const EventOrigin& origin, const SideTextEvent& event) = 0;
  // The chat login is complete (YCHT Login, YMSG Connect): the session stores the
  // Chat ID, tells the main window and plays the login sound.
  virtual void LoggedIn(const EventOrigin& origin) = 0;
  // The server's mail notice: `count` new items.
  virtual void MailNotice(const EventOrigin& origin, int count) = 0;
  // A packet no handler takes.
  virtual void UnhandledPacket(const EventOrigin& origin, const UnhandledPacketEvent& event) = 0;
};
