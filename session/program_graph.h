#pragma once
// The program's object graph: the subsystems of the chat window, owned in
// dependency order and connected by one function, ProgramGraph::Build. The
// main window builds it when it is made and lets it go when it is destroyed;
// native tests build it with the same function. What the platform gives it
// comes in a ProgramSurface (program_surface.h); everything else is wired
// here, so a behaviour the graph does not connect is missing in tests too.
//
// Who answers what:
//  - the chat client (ChatClient, the protocol's ChatEvents, registered for
//    the window) asks the filters, the lists, the session modes, the room
//    joins, the room display options, the sounds, the questions and the
//    companion programs it is given in ChatClientParts;
//  - the filters (ChatFilters) keep the ignore lists and the spam tests; they
//    screen the user list and tell the user through DisplayFilterNotices;
//  - the lists (ChatRoomModel) keep the users, the buddies (with the
//    service's buddy list, ServiceBuddies), the recent names, the selection
//    and the room state;
//  - every join goes through RoomJoins;
//  - the login's lists arrive through the graph's LoginOutlets, registered
//    for the window;
//  - what the network and protocol layers report for the window (their
//    notices and questions) is shown, played and asked by WindowNotices,
//    registered for the window; its questions wait for
//    kNoticeQuestionsMessage on the window's thread;
//  - the macro variables are answered by RoomMacroSources;
//  - the emotes of "emotions.dat" beside the program (Emotes) expand with
//    the graph's macros and answer the typed line's ':' shortcut;
//  - the typed line's route (ProgramLineRoute: the command table with every
//    command the program registers, the emotes, the router) is made when the
//    window attaches its side of it;
//  - a room line of another user that holds the message-of-the-day word
//    ([Options] MotdKey) posts kMotdMessage (MotdTrigger decides); the
//    window then sends the next line of "motd.txt" (MessagesOfTheDay)
//    through the typed line's route;
//  - sounds raised by the protocol and the network (RaiseSoundEvent) reach
//    the surface's SoundReceiver while the graph lives.
//
// The graph is shared: the window and each modal dialog or worker that uses
// its parts hold it, so it goes only when the last of them lets it go.
#include <memory>
#include <string>
#include <string_view>

#include "extras/emote_shortcut.h"
#include "extras/emotes.h"
#include "platform/publisher.h"
#include "protocol/login.h"
#include "session/blend_set.h"
#include "session/chat_client.h"
#include "session/chat_filters.h"
#include "session/chat_room_model.h"
#include "session/filter_notice_queue.h"
#include "session/message_of_the_day.h"
#include "session/ignore_store.h"
#include "session/outgoing_line.h"
#include "session/program_line_route.h"
#include "session/program_surface.h"
#include "session/replacement_list.h"
#include "session/room_joins.h"
#include "session/room_knock.h"
#include "session/room_macro_sources.h"
#include "session/timed_paste.h"
#include "session/service_buddies.h"
#include "session/session_modes.h"
#include "session/window_notices.h"

// Posted to the window when the filters have notices waiting for it (the
// "Ignore (%d)" caption, the "ignore" event macros): WM_USER + 101.
inline constexpr unsigned kFilterNoticesMessage = 0x0400 + 101;
// Posted to the window when the network or protocol layer has a question or a
// box waiting for the window's thread (WindowNotices::AskPending): WM_USER + 103.
inline constexpr unsigned kNoticeQuestionsMessage = 0x0400 + 103;
// Posted to the window when a room line triggered the message of the day;
// the window sends it (ProgramLineRoute::SendMessageOfTheDay): WM_USER + 104.
inline constexpr unsigned kMotdMessage = 0x0400 + 104;

// What the filters tell the user: notices into the window's display, flashes
// on the status ticker, beeps and sounds. What the window must change waits
// in the queue for kFilterNoticesMessage.
class DisplayFilterNotices final : public FilterNoticeQueue {
 public:
  DisplayFilterNotices(platform::Window window, SoundReceiver& sounds);
  void SystemLine(const std::string& text) override;
  void Marquee(const std::string& text) override;
  void Beep() override { sounds_.Beep(); }
  void Sound(int event) override { sounds_.Play(event); }
  bool AutoIgnoreShown() override;

 private:
  platform::Window window_;
  SoundReceiver& sounds_;
};

class ProgramGraph : public std::enable_shared_from_this<ProgramGraph> {
  struct Passkey {};

 public:
  // The one build function: makes every part from the settings and connects
  // them. It takes the program's chat session state afresh (no room expected
  // or wanted yet), registers the client, the notices and the login outlets
  // for the surface's window, and loads the ignore list, the spam settings,
  // the replacements, the blends and the buddy file. The thread that builds
  // the graph is the window's: it asks the notices' questions.
  static std::shared_ptr<ProgramGraph> Build(const ProgramSurface& surface);
  ProgramGraph(Passkey, const ProgramSurface& surface);
  ~ProgramGraph();
  ProgramGraph(const ProgramGraph&) = delete;
  ProgramGraph& operator=(const ProgramGraph&) = delete;

  // ---- What the window does through the graph (the user-interface thread)

  // The name selected in the user list ("" for none): "%USER%" of the macros
  // and of the spam words.
  void SelectUser(std::string_view name);
  // The raw display mode (the raw command): every event shown, every filter off.
  void SetRawMode(bool on);
  // A tick of the knock timer: the knocked room is asked for again while the
  // user is not in it and is connected. False when the knock has ended (the
  // room was entered, or no knock runs): the timer stops then.
  bool KnockTick();
  // A tick of the paste timer: the timed paste's next piece sent through the
  // typed line's route, in the mode and styles of the tool bar the paste was
  // started with, without macros. False when the paste has ended (its last
  // piece went, a piece could not be sent, or there is no route): the timer
  // stops then.
  bool PasteTick();
  // The user's chat name changed (a login): the lists and the filters follow.
  void ChatNameChanged();
  // The expander of typed lines: the replacements and the macro variables.
  MacroExpander Macros();
  // Starts loading the group lists on a worker when they are to be loaded at
  // start-up; the worker holds the graph.
  void StartGroupIgnoreAutoload();
  // Saves what changed at close (the ignore list); an ignore the session
  // adds after this is saved at once.
  void SaveAtClose();

  // Makes the typed line's route with what the window gives (replacing one
  // made before); DetachLineRoute lets it go before the window's side goes.
  ProgramLineRoute& AttachLineRoute(const LineRouteWindowSide& side);
  void DetachLineRoute();
  // The route while the window is attached, else null.
  ProgramLineRoute* LineRoute() { return lineRoute_.get(); }

  // Published on the login worker when the buddy window's title is to change
  // ("<Chat ID>'s Buddys"); the window retitles it.
  Publisher<std::string_view>& buddyTitles() { return buddyTitles_; }
  // The replacements did not all fit when they were loaded.
  bool ReplacementsCut() const { return !replacementsWhole_; }

  // ---- The parts, in the order they are made

  const platform::Window window;
  const IniFile settings;
  ProgramClock& clock;
  SoundReceiver& sounds;
  QuestionAnswerer& questions;
  CompanionPrograms& companions;

  WindowNotices notices;

  SessionModes modes;
  SettingsIgnoreStorage ignoreStorage;
  ChatFilters filters;
  DisplayFilterNotices filterNotices;
  ChatRoomModel model;
  ServiceBuddies buddyService;
  RoomJoins joins;
  RoomKnock knock;
  TimedPaste paste;
  RoomDisplayOptions roomOptions;
  ChatClient client;
  ReplacementList replacements;
  UserBlend blend;
  RoomMacroSources macroSources;
  ProgramEmoteHost emoteHost;
  Emotes emotes;
  MessagesOfTheDay motd;  // the window's thread
  MotdTrigger motdTrigger;

 private:
  class AccountLists;
  void Connect();

  bool replacementsWhole_ = true;
  Publisher<std::string_view> buddyTitles_;
  std::unique_ptr<AccountLists> accountLists_;
  std::unique_ptr<ProgramLineRoute> lineRoute_;
  Publisher<const RoomEntryEvent&>::Subscription roomEntries_;
  Publisher<SessionEvent>::Subscription moments_;
  Publisher<const ShownRoomLine&>::Subscription roomLines_;
};
