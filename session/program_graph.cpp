/*
 * Creates the chat window's subsystems, wires them together and unwires them again. Build
 * constructs every part in member order and then runs Connect. Connect resets the session's room
 * state, gives the filters and lists their collaborators, loads the stored data, subscribes to the
 * client's events, and registers the graph for the window and as the sound sink. The destructor
 * clears these registrations and pointers again. After that, the window's timers and commands call
 * into the graph through the knock and paste ticks, the user selection and the typed line's route.
 */
#include "session/program_graph.h"

#include <mutex>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_styles.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/connection_slots.h"
#include "core/status_line.h"
#include "net/workers.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "protocol/chat_session.h"
#include "protocol/window_events.h"
#include "session/group_ignore_settings.h"
#include "session/spam_settings.h"

namespace {
// The graph whose receiver takes the raised sound events: a graph that goes
// while a newer one lives leaves the newer one's receiver in place.
std::mutex g_soundLock;
// It is read and written only under g_soundLock. It is compared by address and never dereferenced.
const ProgramGraph* g_soundOwner = nullptr;

// The folder of the program's file: "emotions.dat" and "motd.txt" lie beside
// the program.
std::string ProgramFolder() {
  // Cuts the path at its last slash or backslash. A path with neither gives an empty folder.
  const std::string path = platform::ProgramFilePath();
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}  // namespace

uint32_t PlatformClock::TickMs() { return platform::TickMs(); }
int64_t PlatformClock::UnixNow() { return platform::UnixNow(); }

// The queue's callback posts kFilterNoticesMessage, so the window takes up queued notices on its
// own thread.
DisplayFilterNotices::DisplayFilterNotices(platform::Window window, SoundReceiver& sounds)
    : FilterNoticeQueue([window] { return platform::PostToWindow(window, kFilterNoticesMessage, 0, 0); }),
      window_(window),
      sounds_(sounds) {}

// Filter notices show as error-style lines, and the line break is added here.
void DisplayFilterNotices::SystemLine(const std::string& text) { ChatPrint(window_, LineStyle::Error, text + "\r\n"); }

void DisplayFilterNotices::Marquee(const std::string& text) { ShowStatus(text); }

bool DisplayFilterNotices::AutoIgnoreShown() { return StyleShown(LineStyle::Ignore); }

// The login's effects on the graph's lists and on the connection state the
// window shows (the login worker calls them).
class ProgramGraph::AccountLists final : public LoginOutlets {
 public:
  explicit AccountLists(ProgramGraph& graph) : graph_(graph) {}
  void WindowState(LoginWindowState state) override {
    // The login state is stored in the session as its plain number.
    ProgramChatSession().connectionState = static_cast<int32_t>(state);
  }
  void ClearBuddyLists() override { graph_.model.buddies.Clear(); }
  void ReloadBuddyFile() override { graph_.model.buddies.Load(); }
  // The account's ignores last as long as the ignore dialog's default.
  void AddIgnore(std::string_view name) override {
    graph_.filters.AddAccountIgnore(name, App().options.ExpireIgnore.load());
  }
  void AddBuddy(const BuddyEntry& buddy, uint32_t) override {
    // Each account buddy is added as "group:name".
    graph_.model.buddies.AddAccountGroup(buddy.group + ":" + buddy.name);
  }
  void BuddyListChanged(std::string_view title) override { graph_.buddyTitles_.Publish(title); }

 private:
  ProgramGraph& graph_;
};

// The initialisers follow the declaration order, so each part can take references to the members
// above it. Only members can make the private Passkey, which keeps construction to Build.
ProgramGraph::ProgramGraph(Passkey, const ProgramSurface& surface)
    : window(surface.window),
      settings(surface.settings),
      clock(surface.clock),
      sounds(surface.sounds),
      questions(surface.questions),
      companions(surface.companions),
      notices(window, kNoticeQuestionsMessage),
      filters(ignoreStorage),
      filterNotices(window, sounds),
      model(ProgramChatSession()),
      buddyService(window),
      joins(window, model.room),
      client(ChatClientParts{window, model, filters, modes, joins, roomOptions, sounds, questions, companions}),
      macroSources(window, model, filters, filterNotices, questions),
      emoteHost(modes, sounds),
      emotes(ProgramFolder(), emoteHost, MacrosForComposer(replacements, macroSources)),
      motd(ProgramFolder()),
      accountLists_(std::make_unique<AccountLists>(*this)) {}

// Connect runs only once the graph is fully constructed and already shared, because it hands this
// to subscriptions and registrations.
std::shared_ptr<ProgramGraph> ProgramGraph::Build(const ProgramSurface& surface) {
  auto graph = std::make_shared<ProgramGraph>(Passkey{}, surface);
  graph->Connect();
  return graph;
}

void ProgramGraph::Connect() {
  SetWindowNotices(window, &notices);
  // A new window begins with no room expected, wanted or entered.
  ChatSession& session = ProgramChatSession();
  // The session state is the program's rather than the graph's, so a new graph clears what an
  // earlier window left.
  session.resetRoomState();
  session.setWantedRoom({});
  session.connectionState = kConnectionIdle;

  // The filters get their settings, notices and stored ignores before the user list takes them as
  // its screen.
  filters.SetSettings(LoadSpamSettings(settings));
  filters.SetNotices(&filterNotices);
  filters.LoadIgnores(clock.UnixNow());
  filters.SetUsers(&model.users);
  filters.SetBuddies(&model.buddies);
  model.users.SetScreen(&filters);

  BuddyList& buddies = model.buddies;
  buddies.SetFilePath(CompanionIniPath("buddy"));
  buddies.SetShowMode(App().options.ShowBuddyMode);
  buddies.SetService(&buddyService);
  // The file path, the show mode and the service are set first, so the load uses them.
  buddies.EnsureLoaded();
  ChatNameChanged();

  replacementsWhole_ = replacements.Load(settings);
  blend.Load(settings);
  blend.SetRules({true, true, App().options.UseCodePage != 0});

  // The members of a room's first list count as already there: the timed
  // filter only looks at newcomers.
  roomEntries_ = client.roomEntries().Subscribe([this](const RoomEntryEvent&) { filters.NoteRoomJoined(clock.TickMs()); });
  moments_ = client.moments().Subscribe([this](SessionEvent moment) {
    if (moment == SessionEvent::LoggedIn) ChatNameChanged();
  });
  roomLines_ = client.roomLinesShown().Subscribe([this](const ShownRoomLine& line) {
    // The message of the day is only posted here; the window sends it when it handles
    // kMotdMessage.
    if (motdTrigger.Fires(line, App().motdKey.str(), modes.quiet.load(), clock.TickMs()))
      platform::PostToWindow(window, kMotdMessage, 0, 0);
  });
  {
    std::lock_guard<std::mutex> lock(g_soundLock);
    // The newest graph becomes the owner and replaces any earlier sink. The sink captures the
    // receiver, not the graph.
    g_soundOwner = this;
    SetSoundEventSink([receiver = &sounds](int event) { receiver->Play(event); });
  }
  SetWindowChatEvents(window, &client);
  SetWindowLoginOutlets(window, accountLists_.get());
}

ProgramGraph::~ProgramGraph() {
  // The route holds references into the graph's parts, such as its emotes and blend, so it is
  // destroyed first.
  lineRoute_.reset();
  SetWindowLoginOutlets(window, nullptr);
  SetWindowChatEvents(window, nullptr);
  {
    std::lock_guard<std::mutex> lock(g_soundLock);
    // When an older graph goes while a newer one owns the sink, that sink stays in place.
    if (g_soundOwner == this) {
      g_soundOwner = nullptr;
      SetSoundEventSink({});
    }
  }
  // Dropping the subscriptions ends the handlers that capture this before the parts are unhooked.
  roomLines_ = {};
  moments_ = {};
  roomEntries_ = {};
  model.buddies.SetService(nullptr);
  model.users.SetScreen(nullptr);
  filters.SetUsers(nullptr);
  filters.SetBuddies(nullptr);
  filters.SetNotices(nullptr);
  SetWindowNotices(window, nullptr);
}

void ProgramGraph::SelectUser(std::string_view name) {
  model.selected.Set(name);
  filters.SetSelectedName(name);
}

void ProgramGraph::SetRawMode(bool on) {
  modes.raw = on;
  filters.SetRawMode(on);
}

bool ProgramGraph::KnockTick() {
  // Knock asks the joins for the room again and keeps the timer running; Wait keeps it without a
  // join; Entered and Idle stop it.
  switch (knock.Tick(CurrentRoom(), WindowSocket(window) != platform::kNoSocket)) {
    case RoomKnock::Step::Knock: joins.Join(knock.Room()); return true;
    case RoomKnock::Step::Wait: return true;
    case RoomKnock::Step::Entered:
    case RoomKnock::Step::Idle: return false;
  }
  return false;
}

bool ProgramGraph::PasteTick() {
  const std::optional<std::string> piece = paste.Next();
  if (!piece) return false;
  const RoutedLine line{*piece, LineSource::Automatic, paste.Buttons(), ""};
  // The piece goes out without macros. With no route, or when the router does not take the piece,
  // the paste stops and says so; otherwise the timer runs while pieces remain.
  if (!lineRoute_ || lineRoute_->SendChatText(*piece, KindOf(paste.Buttons()), line, false) != LineOutcome::Taken) {
    paste.Stop();
    ChatPrint(window, LineStyle::Error, "*** The text file is stopped: a piece could not be sent.\r\n");
    return false;
  }
  return paste.Running();
}

void ProgramGraph::ChatNameChanged() {
  const std::string name = ChatName();
  UserListOptions options = model.users.Options();
  options.ownName = name;
  options.autoAwayMinutes = App().options.AutoAway;
  options.clientId = App().options.ClientID != 0;
  model.users.SetOptions(options);
  filters.SetOwnName(name);
}

MacroExpander ProgramGraph::Macros() { return MacrosForComposer(replacements, macroSources); }

namespace {
// The group lists loaded at start-up, without a status line (the steps are
// shown only in the group ignore dialog); failures of an HTTP exchange are
// reported in the display.
void LoadGroupIgnores(void* argument) {
  // Takes ownership of the heap shared_ptr that StartGroupIgnoreAutoload allocated, so the graph
  // stays alive during the load and is released when the load returns.
  std::unique_ptr<std::shared_ptr<ProgramGraph>> graph(static_cast<std::shared_ptr<ProgramGraph>*>(argument));
  const GroupIgnoreSettings settings = CurrentGroupIgnoreSettings();
  (*graph)->filters.ReloadGroupIgnores((*graph)->window, settings.sources, settings.days, [](const std::string&) {});
}
}  // namespace

void ProgramGraph::StartGroupIgnoreAutoload() {
  if (!LoadsGroupIgnoreAtStart(CurrentGroupIgnoreSettings())) return;
  auto* held = new std::shared_ptr<ProgramGraph>(shared_from_this());
  // When the worker cannot start, LoadGroupIgnores never runs to free the copy, so it is deleted
  // here.
  if (!StartWorker(LoadGroupIgnores, held)) delete held;
}

void ProgramGraph::SaveAtClose() { filters.CloseIgnores(); }

ProgramLineRoute& ProgramGraph::AttachLineRoute(const LineRouteWindowSide& side) {
  // The old route is destroyed before the new one is made.
  lineRoute_.reset();
  lineRoute_ = std::make_unique<ProgramLineRoute>(*this, side);
  return *lineRoute_;
}

void ProgramGraph::DetachLineRoute() { lineRoute_.reset(); }
