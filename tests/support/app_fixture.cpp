#include "tests/support/app_fixture.h"

#include "core/app_record.h"
#include "core/heap.h"
#include "core/settings.h"

void AppTest::SetUp() {
  ASSERT_TRUE(HeapStartup());
  ASSERT_TRUE(CreateAppRecord());
  // The settings path must contain a backslash and end in .ini; natively the
  // backslash is just part of the file name inside the test's folder.
#ifdef _WIN32
  ini_ = dir_.File("TEST.INI");
#else
  ini_ = dir_.File("settings\\TEST.INI");
#endif
  ASSERT_EQ(SetIniPath(true, ini_.c_str()), 1);
}

void AppTest::TearDown() {
  SetIniPath(false, nullptr);
  DestroyAppRecord();
  HeapShutdown();
}

void AppTest::WriteIni(const std::string& content) const {
  dir_.Write(ini_.substr(dir_.Path().size() + 1), content);
}

std::string AppTest::ReadIniFile() const { return dir_.Read(ini_.substr(dir_.Path().size() + 1)); }
