/*
 * Tests ChooseDisplayLibrary, which takes an optional library name and a loader and returns the
 * library used and a DisplayKind. Machine builds a loader from a map of installed libraries and
 * logs every name it is asked for. ScriptedAnswers collects the messages shown to the user, so the
 * tests see which fallbacks were announced.
 */
#include "ui/display_library.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/scripted_answers.h"

namespace {

// A machine with the given libraries installed.
LibraryLoader Machine(std::map<std::string, LibraryProbe> installed, std::vector<std::string>* tried) {
  // A name missing from the map gives a default LibraryProbe, which the chooser treats as not
  // found.
  return [installed, tried](const std::string& name) {
    tried->push_back(name);
    auto it = installed.find(name);
    return it == installed.end() ? LibraryProbe{} : it->second;
  };
}

const LibraryProbe kFull{true, true, true};
const LibraryProbe kOleOnly{true, true, false};
const LibraryProbe kOld{true, false, false};

TEST(DisplayLibrary, PicksTheKindFromWhatTheLibraryExports) {
  struct Case {
    LibraryProbe riched20;
    DisplayKind kind;
  } cases[] = {{kFull, DisplayKind::RichEdit3}, {kOleOnly, DisplayKind::RichEdit2}, {kOld, DisplayKind::RichEdit1}};
  for (const auto& c : cases) {
    std::vector<std::string> tried;
    ScriptedAnswers answers;
    // With no name set, RICHED20.DLL is tried, and finding it shows no message.
    auto choice = ChooseDisplayLibrary(std::nullopt, Machine({{"RICHED20.DLL", c.riched20}}, &tried));
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.library, "RICHED20.DLL");
    EXPECT_TRUE(answers.Questions().empty());
  }
}

TEST(DisplayLibrary, AnEmptyOptionAsksForThePlainEdit) {
  std::vector<std::string> tried;
  // An empty name picks the plain edit without trying any library.
  auto choice = ChooseDisplayLibrary(std::string(), Machine({{"RICHED20.DLL", kFull}}, &tried));
  EXPECT_EQ(choice.kind, DisplayKind::PlainEdit);
  EXPECT_TRUE(tried.empty());
  EXPECT_STREQ(DisplayClassName(choice.kind), "Edit");
}

TEST(DisplayLibrary, FallsBackLibraryByLibrary) {
  std::vector<std::string> tried;
  ScriptedAnswers answers;
  // A missing named library falls back to RICHED20.DLL and then RICHED32.DLL. There is one message
  // for each library not found, and the first names MSFTEDIT.DLL.
  auto choice = ChooseDisplayLibrary(std::string("MSFTEDIT.DLL"), Machine({{"RICHED32.DLL", kOld}}, &tried));
  EXPECT_EQ(tried, (std::vector<std::string>{"MSFTEDIT.DLL", "RICHED20.DLL", "RICHED32.DLL"}));
  EXPECT_EQ(choice.kind, DisplayKind::RichEdit1);
  ASSERT_EQ(answers.Questions().size(), 2u);
  EXPECT_EQ(answers.Questions()[0].text, "MSFTEDIT.DLL");
  EXPECT_EQ(answers.Questions()[0].title, "not found");
  EXPECT_STREQ(DisplayClassName(choice.kind), "RICHEDIT");
}

TEST(DisplayLibrary, WithoutAnyLibraryThePlainEditIsUsedAndTheUserTold) {
  std::vector<std::string> tried;
  ScriptedAnswers answers;
  auto choice = ChooseDisplayLibrary(std::nullopt, Machine({}, &tried));
  EXPECT_EQ(choice.kind, DisplayKind::PlainEdit);
  // When nothing loads, three messages appear, and the last says the plain edit is used.
  ASSERT_EQ(answers.Questions().size(), 3u);
  EXPECT_EQ(answers.Questions()[2].text,
            "The RichEdit DLL is missing.\nA Standard Edit will be used instead (yuck)\nDon't expect much.");
}

}  // namespace
