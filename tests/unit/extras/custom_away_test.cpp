/*
 * Checks the custom away message flow. CustomAwayChoicesOf fills the dialog from an in-memory
 * recent-entries list and the stored message. ChooseCustomAwayMessage keeps one line of up to 200
 * characters, stores it, moves it to the top of the history and forces status 10 through a real
 * AwayStatus. SurroundingsMessage keeps the stored message in the recorder's awayMessage, which is
 * the same place the status reads from when it sends.
 */
#include "extras/custom_away.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_recent_entries.h"
#include "tests/unit/extras/away_surroundings.h"

namespace {

using List = std::vector<std::string>;

// [Options] AwayMsg kept where the away status reads it.
class SurroundingsMessage : public AwayMessageStore {
 public:
  explicit SurroundingsMessage(RecordingAwaySurroundings& program) : program_(program) {}
  std::string AwayMessage() override { return program_.awayMessage; }
  void StoreAwayMessage(std::string_view text) override { program_.awayMessage = text; }

 private:
  RecordingAwaySurroundings& program_;
};

class CustomAwayTest : public ::testing::Test {
 protected:
  RecordingAwaySurroundings program_;
  AwayStatus away_{program_, false};
  SurroundingsMessage message_{program_};
  MemoryRecentEntries history_{kCustomAwayHistory};
};

TEST_F(CustomAwayTest, TheDialogStartsWithTheHistoryAndTheMessage) {
  history_.keys[0] = "gone";
  history_.keys[3] = "lunch";
  // Empty slots are skipped, so keys at positions 0 and 3 give a history of two entries.
  const CustomAwayChoices choices = CustomAwayChoicesOf(message_, history_);
  EXPECT_EQ(choices.history, (List{"gone", "lunch"}));
  EXPECT_EQ(choices.current, "not available");
}

TEST_F(CustomAwayTest, ChoosingStoresMovesToTheTopAndSendsStatus10) {
  history_.keys = {"gone", "At Lunch", "sleeping"};
  history_.keys.resize(16);
  // "At Lunch" matches "at lunch" without regard to case, so it is replaced and moved to the top
  // rather than added a second time.
  ASSERT_TRUE(ChooseCustomAwayMessage("at lunch", message_, history_, away_));
  EXPECT_EQ(program_.awayMessage, "at lunch");
  EXPECT_EQ(StoredRecentEntries(history_), (List{"at lunch", "gone", "sleeping"})) << "moved, not doubled";
  EXPECT_EQ(away_.Status(), 10);
  ASSERT_EQ(program_.sent.size(), 1u);
  EXPECT_EQ(program_.sent[0], (SentAway{"10", "at lunch"}));

  // The same again is sent again (forced) and stays once in the history.
  ASSERT_TRUE(ChooseCustomAwayMessage("at lunch", message_, history_, away_));
  EXPECT_EQ(program_.sent.size(), 2u);
  EXPECT_EQ(StoredRecentEntries(history_), (List{"at lunch", "gone", "sleeping"}));
}

TEST_F(CustomAwayTest, TheMessageIsOneLineOf200Characters) {
  // The text after the line break is dropped and the rest is cut to 200 characters, both for the
  // stored message and for the history entry.
  ASSERT_TRUE(ChooseCustomAwayMessage(std::string(230, 'z') + "\r\n[Options]", message_, history_, away_));
  EXPECT_EQ(program_.awayMessage, std::string(200, 'z'));
  EXPECT_EQ(history_.keys[0], std::string(200, 'z'));
}

TEST_F(CustomAwayTest, AHistoryThatCannotBeWrittenStillSetsTheStatus) {
  history_.keys[0] = "gone";
  history_.failWrites = true;
  // A failed history write makes the call return false, and the history is left as it was, but the
  // message is still stored and status 10 still set.
  EXPECT_FALSE(ChooseCustomAwayMessage("back soon", message_, history_, away_));
  EXPECT_EQ(history_.keys[0], "gone");
  EXPECT_EQ(away_.Status(), 10);
  EXPECT_EQ(program_.awayMessage, "back soon");
}

}  // namespace
