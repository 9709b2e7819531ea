// The Emotes window's decisions: the gender it expands with and the target.
#include "extras/emotes_window_rules.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a stored gender with the one WindowGender expands with. Only the unset value
// changes, and it becomes neuter.
TEST(EmotesWindowRules, UnsetGenderIsNeuterUntilOneIsChosen) {
  const int cases[][2] = {{kGenderFemale, kGenderFemale},
                          {kGenderMale, kGenderMale},
                          {kGenderNeuter, kGenderNeuter},
                          {kGenderUnset, kGenderNeuter}};
  // Streaming c[0] names the failing input in the failure message.
  for (const auto& c : cases) EXPECT_EQ(WindowGender(c[0]), c[1]) << c[0];
}

// WindowTarget gives the field only when the box is checked, and then only its first 32
// characters. 33 'n's come back as 32.
TEST(EmotesWindowRules, TheTargetIsTheCheckedFieldCutTo32) {
  const std::string name33(33, 'n');
  struct Case {
    bool checked;
    std::string field;
    std::string target;
  } cases[] = {
      {true, "bob", "bob"},
      {false, "bob", ""},
      {true, name33, name33.substr(0, 32)},
      {true, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowTarget(c.checked, c.field), c.target) << c.field;
}

}  // namespace
