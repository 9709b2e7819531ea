/*
 * Checks the group ignore list from parsing up to loading it into the chat filters. The parsers
 * get fixed rules with a set time and calendar day; GroupSourceTest serves lists from a local web
 * server or from files and reloads through ChatFilters::ReloadGroupIgnores, collecting each status
 * line. GroupReloadTest runs the same reload on a worker through GroupIgnoreReload, records
 * progress posts to a watcher window, and waits in TearDown for every worker to end before the
 * filters go.
 */
#include "session/group_ignore.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/text_format.h"
#include "net/workers.h"
#include "platform/threads.h"
#include "session/group_ignore_reload.h"
#include "tests/support/memory_display.h"
#include "tests/support/tcp_test_server.h"
#include "tests/unit/session/filters_fixture.h"
#include "tests/unit/session/held_reply_server.h"

namespace {

constexpr uint32_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

// Keeps 30 days back from kNow; isBuddy treats only the exact name 'buddy' as a buddy, and never
// defaults to null.
GroupIgnoreRules Rules(const NameSet* never = nullptr) {
  GroupIgnoreRules rules;
  rules.now = kNow;
  rules.today = platform::CalendarTime{2023, 11, 14};
  rules.days = 30;
  rules.never = never;
  rules.isBuddy = [](std::string_view name) { return name == "buddy"; };
  return rules;
}

TEST(GroupIgnore, ParsesTheNeverIgnoreList) {
  // Three names survive: the comment, the blank lines and the empty name go, padding is trimmed,
  // 'TWO' repeats 'Two' in another case, 'onecomma' with one comma and the 40-character name are
  // dropped, and 'last' counts though no newline ends it.
  NameSet never = ParseNeverIgnore("# comment,,\r\n\r\n  spaced  ,x,y\nTwo,,\r\r\nTWO,a,b\nonecomma,x\n,,\n" +
                                   std::string(40, 'n') + ",a,b\nlast,a,b");
  EXPECT_EQ(never.Names(), (std::vector<std::string>{"spaced", "Two", "last"}));
}

TEST(GroupIgnore, KeepsRecentEntriesOfEveryoneButBuddiesAndTheNeverList) {
  NameSet never = ParseNeverIgnore("friend,x,y\n");
  std::string hexToday = FormatString("0x%08x", kNow);
  // Hex dates are seconds: exactly 30 days before kNow is still kept as 'edge', while 31 days is
  // dropped as 'stale'.
  std::string hexOld = FormatString("0x%08x", kNow - 31 * 86400);
  std::string hexEdge = FormatString("0x%08x", kNow - 30 * 86400);
  // Slash dates are compared in whole days from today, so the one 30 days back stays and the one
  // 31 back goes; a future date stays, dashed, short or unparsable hex dates are never kept, and
  // the line without commas is skipped.
  std::string data = "# the lame list\r\n"
                     "fresh," + hexToday + ",spam\r\n"
                     "edge," + hexEdge + ",spam\r\n"
                     "stale," + hexOld + ",spam\r\n"
                     "dated,2023/10/15,spam\r\n"
                     "too_old_date,2023/10/14,spam\r\n"
                     "future,2030/01/01,spam\r\n"
                     "nine,2023/11/1,short date\r\n"
                     "badform,2023-11-14,dashes\r\n"
                     "badhex,0xZZZZZZZZ,x\r\n"
                     "buddy," + hexToday + ",x\r\n"
                     "FRIEND," + hexToday + ",x\r\n"
                     "Fresh," + hexToday + ",again\r\n"
                     "nocommas\r\n"
                     "  padded  ," + hexToday + ",x";
  GroupIgnoreParse parse = ParseGroupIgnore(data, Rules(&never));
  // 'buddy' is dropped as a buddy, 'FRIEND' as a never-list name in another case, 'Fresh' as a
  // case-different repeat of 'fresh', and '  padded  ' is kept trimmed.
  EXPECT_EQ(parse.kept.Names(), (std::vector<std::string>{"fresh", "edge", "dated", "future", "padded"}));
  // Every line with a name and a 10-character date counts; the 9-character one does not.
  EXPECT_EQ(parse.counted, 12);
}

TEST(GroupIgnore, DayNumbersFollowTheCalendar) {
  EXPECT_EQ(DayNumber(1970, 1, 1), 0);
  // Day numbers agree with seconds divided by 86400; 2000 is a leap year, so the last day of
  // February to the first of March spans 2 days.
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);
  EXPECT_EQ(DayNumber(2023, 11, 14), kNow / 86400);
}

// A local web server answering every request with `reply`.
class GroupSourceTest : public FiltersTest {
 protected:
  void SetUp() override {
    FiltersTest::SetUp();
    sockets_ = std::make_unique<SocketLibraryForTest>();
    App().options.RetryConnect = 0;
  }
  void TearDown() override {
    server_.reset();
    sockets_.reset();
    FiltersTest::TearDown();
  }
  void Serve(std::string reply) {
    // Each connection reads up to the blank line ending the request headers, sends the whole reply
    // and closes, so the reply's own framing decides how the client reads it.
    server_ = std::make_unique<TestTcpServer>([reply](TestTcpServer::Peer& peer) {
      peer.ReadUntil("\r\n\r\n");
      peer.Send(reply);
      peer.Close();
    });
    ASSERT_TRUE(server_->Listening());
  }
  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_->Port()) + path;
  }
  // Uses a 30-day window and appends each status text to status_ in the order it is reported.
  bool Reload(const GroupIgnoreSources& sources) {
    return filters_->ReloadGroupIgnores(display_.Window(), sources, 30,
                                        [this](const std::string& text) { status_.push_back(text); });
  }
  static std::string Ok(const std::string& body) { return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body; }
  std::string Entry(const std::string& name) const {
    // Each entry is dated with the test clock's current seconds in hex, so it is fresh for the
    // reload.
    return FormatString("%s,0x%08x,spammer\r\n", name.c_str(), static_cast<unsigned>(clock_.unixSeconds));
  }

  std::unique_ptr<SocketLibraryForTest> sockets_;
  std::unique_ptr<TestTcpServer> server_;
  MemoryDisplay display_;
  std::vector<std::string> status_;
};

TEST_F(GroupSourceTest, LoadsTheListOverHttpAndTakesUsersOutOfTheRoom) {
  // pal is in the Friends group from SetUp, so it is a buddy.
  EnterRoom({"spammer1", "pal", "innocent"});
  Serve(Ok(Entry("spammer1") + Entry("spammer2") + Entry("pal")));
  ASSERT_TRUE(Reload({Address("/lists/lame.txt"), ""}));
  // pal is a buddy, so of three entries two are kept, matching the 'Loaded 3 ignores, kept 2'
  // status.
  EXPECT_EQ(filters_->GroupIgnores().Names(), (std::vector<std::string>{"spammer1", "spammer2"}));
  EXPECT_TRUE(filters_->HidesUser("SPAMMER2"));
  // HidesUser matches regardless of case; spammer1 is removed from the room and marked kept out,
  // while the buddy stays.
  EXPECT_FALSE(users_.Contains("spammer1"));
  EXPECT_TRUE(users_.IsKeptOut("spammer1"));
  EXPECT_TRUE(users_.Contains("pal"));
  ASSERT_TRUE(server_->WaitServed(1));
  std::string request = server_->Transcripts()[0];
  // The transcript must start with an HTTP/1.0 request line for the address's path; Referer
  // repeats the full address and Host carries the port.
  EXPECT_EQ(request.rfind("GET /lists/lame.txt HTTP/1.0\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("Referer: " + Address("/lists/lame.txt") + "\r\n"), std::string::npos);
  EXPECT_NE(request.find("Host: 127.0.0.1:" + std::to_string(server_->Port()) + "\r\n"), std::string::npos);
  EXPECT_EQ(status_.back(), "Done OK");
  EXPECT_NE(std::find(status_.begin(), status_.end(), "Loaded 3 ignores, kept 2 from " + Address("/lists/lame.txt")),
            status_.end());
}

TEST_F(GroupSourceTest, FailedOrPartialDownloadsKeepThePreviousList) {
  std::string list = Entry("first");
  std::string path = dir_.Write("lame.txt", list);
  ASSERT_TRUE(Reload({path, ""}));
  ASSERT_EQ(filters_->GroupIgnores().Names(), std::vector<std::string>{"first"});

  struct Case {
    const char* what;
    std::string reply;
    const char* status;
  };
  std::string huge;
  while (huge.size() < (10u << 20)) huge += Entry("user" + std::to_string(huge.size()));
  // Each case pairs a reply with the status its failure reports; every reload then also ends with
  // the common failure status.
  const Case cases[] = {
      {"ten-megabyte list", Ok(huge), "recv http too large"},
      {"cut off", "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + Entry("second"), "recv http cut off"},
      {"not found", "HTTP/1.0 404 Not Found\r\n\r\n" + Entry("second"), "recv http Not 200 OK"},
      {"no header end", "HTTP/1.0 200 OK\r\n" + Entry("second"), "recv http missing header"},
      {"nothing", "", "recv http missing status"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    status_.clear();
    Serve(c.reply);
    EXPECT_FALSE(Reload({Address("/lame.txt"), ""}));
    EXPECT_EQ(filters_->GroupIgnores().Names(), std::vector<std::string>{"first"});
    EXPECT_NE(std::find(status_.begin(), status_.end(), c.status), status_.end());
    EXPECT_EQ(status_.back(), "Failed to open ignore list.");
  }
  // The never-ignore list fails first and stops the reload.
  status_.clear();
  EXPECT_FALSE(Reload({path, dir_.File("missing.txt")}));
  EXPECT_EQ(status_, (std::vector<std::string>{"Bad File", "Failed to open noignore list."}));
  // An address without a path, and a server nobody runs.
  EXPECT_FALSE(Reload({"http://127.0.0.1", ""}));
  // 'Bad URL' comes just before the reload's final status.
  EXPECT_EQ(status_[status_.size() - 2], "Bad URL");
  EXPECT_FALSE(Reload({"http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x", ""}));
  EXPECT_EQ(filters_->GroupIgnores().Names(), std::vector<std::string>{"first"});
  // An empty list source does nothing at all.
  status_.clear();
  EXPECT_FALSE(Reload({"", path}));
  EXPECT_TRUE(status_.empty());
}

TEST_F(GroupSourceTest, NeverIgnoreListVetoesGroupEntries) {
  std::string veto = dir_.Write("never.txt", "saint,always,welcome\r\n");
  Serve(Ok(Entry("saint") + Entry("sinner")));
  ASSERT_TRUE(Reload({Address("/lame"), veto}));
  EXPECT_EQ(filters_->GroupIgnores().Names(), std::vector<std::string>{"sinner"});
  EXPECT_NE(std::find(status_.begin(), status_.end(), "Loaded 1 noignores from " + veto), status_.end());
  // A file larger than a source may be is refused whole.
  std::string big = dir_.Write("big.txt", std::string(kGroupSourceLimit + 1, '#'));
  EXPECT_FALSE(Reload({big, ""}));
  EXPECT_EQ(filters_->GroupIgnores().Names(), std::vector<std::string>{"sinner"});
}

// A reload on a worker, followed by a window whose posts are recorded.
class GroupReloadTest : public GroupSourceTest {
 protected:
  // The post sink counts only this message number sent to kWatcher.
  static constexpr unsigned kProgress = platform::kAppMessage + 1;
  void SetUp() override {
    GroupSourceTest::SetUp();
    workersBefore_ = RunningWorkers();
    // Workers post from their own threads, so the count is kept under postsLock_; every post
    // reports success.
    platform::SetPostSink([this](platform::Window window, unsigned message, uintptr_t, intptr_t) {
      std::lock_guard<std::mutex> lock(postsLock_);
      if (window == kWatcher && message == kProgress) ++posts_;
      return true;
    });
  }
  void TearDown() override {
    // Every reload has ended before the filters it uses go.
    EXPECT_TRUE(WaitUntil([this] { return RunningWorkers() == workersBefore_; }));
    platform::SetPostSink({});
    GroupSourceTest::TearDown();
  }
  std::shared_ptr<GroupIgnoreReload> Start(const std::string& list, platform::Window watcher = kWatcher) {
    // The request carries the filters, the display window, the list source with no never-ignore
    // source and a 30-day window; the watcher may be null.
    GroupIgnoreReload::Request request{filters_.get(), display_.Window(), {list, ""}, 30};
    return GroupIgnoreReload::Start(std::move(request), watcher, kProgress);
  }
  int Posts() {
    std::lock_guard<std::mutex> lock(postsLock_);
    return posts_;
  }
  // Takes the progress as the window would on each post, until the end.
  std::vector<std::string> FollowToEnd(GroupIgnoreReload& reload) {
    std::vector<std::string> statuses;
    int taken = 0;
    for (bool ended = false; !ended;) {
      // If no new post arrives in time, what was gathered so far is returned.
      if (!WaitUntil([&] { return Posts() > taken; })) return statuses;
      // All posts counted so far are matched by this one take, since a take returns everything
      // that waited.
      taken = Posts();
      GroupIgnoreReload::Progress progress = reload.Take();
      statuses.insert(statuses.end(), progress.statuses.begin(), progress.statuses.end());
      ended = progress.ended;
    }
    return statuses;
  }

  static inline const platform::Window kWatcher = reinterpret_cast<platform::Window>(0x1234);
  int workersBefore_ = 0;
  std::mutex postsLock_;
  int posts_ = 0;
};

TEST_F(GroupReloadTest, RunsOnAWorkerAndTellsTheWindowEachStep) {
  EnterRoom({"spammer1", "bystander"});
  HeldReplyServer server(Ok(Entry("spammer1") + Entry("spammer2")));
  ASSERT_TRUE(server.Listening());
  std::shared_ptr<GroupIgnoreReload> reload = Start(server.Address("/lame.txt"));
  ASSERT_TRUE(reload);
  // The caller is free while the server holds its answer.
  ASSERT_TRUE(WaitUntil([&] { return server.Asked() == 1; }));
  EXPECT_TRUE(reload->Running());
  EXPECT_EQ(RunningWorkers(), workersBefore_ + 1);
  EXPECT_EQ(reload->LastStatus(), "opened http");
  EXPECT_EQ(Posts(), 1) << "one message waits until the window takes it";
  GroupIgnoreReload::Progress early = reload->Take();
  EXPECT_EQ(early.statuses, (std::vector<std::string>{"Loading", "opened http"}));
  EXPECT_FALSE(early.ended);
  EXPECT_TRUE(filters_->GroupIgnores().Names().empty());

  server.Release();
  std::vector<std::string> statuses = FollowToEnd(*reload);
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), "send http");
  EXPECT_EQ(statuses.back(), "Done OK");
  EXPECT_FALSE(reload->Running());
  // Only now do the filters hold the list and the room lose spammer1; the bystander stays.
  EXPECT_EQ(filters_->GroupIgnores().Names(), (std::vector<std::string>{"spammer1", "spammer2"}));
  EXPECT_FALSE(users_.Contains("spammer1"));
  EXPECT_TRUE(users_.Contains("bystander"));
}

TEST_F(GroupReloadTest, AWindowThatGoesIsToldNothingAndTheListIsStillTaken) {
  HeldReplyServer server(Ok(Entry("late")));
  ASSERT_TRUE(server.Listening());
  std::shared_ptr<GroupIgnoreReload> reload = Start(server.Address("/lame.txt"));
  ASSERT_TRUE(reload);
  ASSERT_TRUE(WaitUntil([&] { return server.Asked() == 1; }));
  reload->Watch(nullptr);  // the dialog closed
  const int posted = Posts();
  reload.reset();  // and dropped its share: the worker keeps its own
  server.Release();
  ASSERT_TRUE(WaitUntil([this] { return RunningWorkers() == workersBefore_; }));
  EXPECT_EQ(Posts(), posted);
  EXPECT_EQ(filters_->GroupIgnores().Names(), std::vector<std::string>{"late"}) << "the user asked for it";
}

TEST_F(GroupReloadTest, AWindowThatComesLateGetsWhatCameMeanwhile) {
  const std::string list = dir_.Write("lame.txt", Entry("filed"));
  // Started with no watcher, so nothing is posted while the file is read.
  std::shared_ptr<GroupIgnoreReload> reload = Start(list, nullptr);
  ASSERT_TRUE(reload);
  ASSERT_TRUE(WaitUntil([&] { return !reload->Running(); }));
  EXPECT_EQ(Posts(), 0);
  // Setting a watcher after the end posts once right away, so a late window still learns there is
  // something to take.
  reload->Watch(kWatcher);
  EXPECT_EQ(Posts(), 1);
  GroupIgnoreReload::Progress progress = reload->Take();
  EXPECT_TRUE(progress.ended);
  ASSERT_FALSE(progress.statuses.empty());
  EXPECT_EQ(progress.statuses.back(), "Done OK");
  EXPECT_EQ(reload->LastStatus(), "Done OK");
}

TEST_F(GroupReloadTest, ASecondReloadWaitsForTheFirst) {
  HeldReplyServer server(Ok(Entry("from_web")));
  ASSERT_TRUE(server.Listening());
  const std::string file = dir_.Write("lame.txt", Entry("from_file"));
  std::shared_ptr<GroupIgnoreReload> first = Start(server.Address("/lame.txt"));
  ASSERT_TRUE(first);
  ASSERT_TRUE(WaitUntil([&] { return server.Asked() == 1; }));
  std::shared_ptr<GroupIgnoreReload> second = Start(file, nullptr);
  ASSERT_TRUE(second);
  // The second reports the waiting status instead of reading its file while the first is held at
  // the server.
  ASSERT_TRUE(WaitUntil([&] { return second->LastStatus() == kGroupReloadWaiting; }));
  // Given time, the second still has not touched its file.
  platform::SleepMs(200);
  EXPECT_EQ(second->LastStatus(), kGroupReloadWaiting);
  EXPECT_TRUE(second->Running());
  EXPECT_TRUE(filters_->GroupIgnores().Names().empty());

  server.Release();
  // Releasing the first lets both finish; the second runs last, so its file's list replaces the
  // web list.
  ASSERT_TRUE(WaitUntil([&] { return !first->Running() && !second->Running(); }));
  EXPECT_EQ(first->LastStatus(), "Done OK");
  EXPECT_EQ(second->LastStatus(), "Done OK");
  EXPECT_EQ(filters_->GroupIgnores().Names(), std::vector<std::string>{"from_file"}) << "the later reload is the last";
}

}  // namespace
