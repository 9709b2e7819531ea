// The macro variables a chat window answers from what the program keeps: the
// rooms, the Chat ID, the ignore count, the local address behind the address
// question, and the host patterns of [Options] ResolveIP with the name lookup.
#include "session/room_macro_sources.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "net/local_address.h"
#include "session/ignore_store.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/tcp_test_server.h"

namespace {

class RoomMacroSourcesTest : public AppTest {
 protected:
  std::string Expand(std::string text) {
    if (!ExpandMacros(text, 512, true, list_, sources_)) return "(failed)";
    return text;
  }

  SocketLibraryForTest sockets_;  // name lookups need the socket library on Windows
  MemoryDisplay display_;
  ChatRoomModel model_;
  SettingsIgnoreStorage storage_;
  ChatFilters filters_{storage_};
  ReplacementList list_;
  RoomMacroSources sources_{display_.Window(), model_, filters_};
};

TEST_F(RoomMacroSourcesTest, VariablesFromWhatTheProgramKeeps) {
  SetChatName("me_self");
  SetCurrentRoom("Chat Central:1");
  App().options.IpAddr = 0x2A1E140A;  // 10.20.30.42, first octet lowest
  UpdateLocalAddress();
  WriteIniString("Options", "ResolveIP", "at (localhost)!,[(10.1.1.1)]");
  const struct {
    const char* in;
    std::deque<platform::Answer> answers;
    const char* out;
  } rows[] = {
      {"<me> in %ROOM%", {}, "me_self in Chat Central:1"},
      {"%ICNT% ignored, %WHOM%", {}, "0 ignored, "},  // no follow target in the program
      {"my address %HOST%", {platform::Answer::Yes}, "my address 10.20.30.42"},
      {"my address %HOST%", {platform::Answer::No}, "my address (ipaddress is off)"},
      {"%HTTP% %WEBCAM%", {}, "(server is off) (webcam is off)"},
      // Host patterns: the name is looked up, a dotted address taken as it is.
      {"look at localhost! and [10.1.1.1]", {}, "look at 127.0.0.1! and [10.1.1.1]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.in);
    ScriptedAnswers answers(row.answers);
    EXPECT_EQ(Expand(row.in), row.out);
  }
}

TEST_F(RoomMacroSourcesTest, AHostThatDoesNotResolveIsSaidSo) {
  EXPECT_EQ(sources_.ResolveHost("192.168.7.9"), "192.168.7.9");
  EXPECT_EQ(sources_.ResolveHost("localhost"), "127.0.0.1");
  EXPECT_FALSE(sources_.ResolveHost("name with blanks"));
}

}  // namespace
