#pragma once
// A test with a fresh program state: the private heap, an application record
// with its defaults, and a settings file of its own in a temporary folder.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The test's settings file (IniPath() points at it).
  const std::string& Ini() const { return ini_; }
  // Replaces the settings file's content.
  void WriteIni(const std::string& content) const;
  std::string ReadIniFile() const;

  TempDir dir_;

 private:
  std::string ini_;
};
