#include "platform/folder_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#endif

namespace {

std::string ReadAll(platform::ReadingFile& file) {
  std::string text;
  char piece[4];
  for (int n; (n = file.Read(piece, sizeof piece)) > 0;) text.append(piece, static_cast<size_t>(n));
  return text;
}

// A save of a file the file server sends or the viewer loads: the reader goes
// on with the file as it was, and nothing is lost. Natively the save replaces
// the file at once; Windows cannot replace an open file, so there the save
// waits a while and fails, the file stays whole, and it succeeds once the
// reader is done.
TEST(ReadingFile, ASaveWhileTheFileIsReadLosesNothing) {
  TempDir dir;
  std::string path = dir.Write("LOG.CVT", "the old text");
  platform::OpenFailure failure = platform::OpenFailure::Other;
  std::unique_ptr<platform::ReadingFile> file = platform::OpenForReading(path, failure);
  ASSERT_TRUE(file);
  EXPECT_EQ(failure, platform::OpenFailure::None);
  EXPECT_EQ(file->Size(), 12u);
  char first[4];
  ASSERT_EQ(file->Read(first, sizeof first), 4);

  const bool saved = platform::WriteFileAtomic(path, "the new text, longer");
#ifdef _WIN32
  EXPECT_FALSE(saved);
  EXPECT_EQ(dir.Read("LOG.CVT"), "the old text");
#else
  EXPECT_TRUE(saved) << platform::FileErrorText(platform::LastFileError());
#endif
  EXPECT_EQ(std::string(first, 4) + ReadAll(*file), "the old text");
  file.reset();
  if (!saved) {
    EXPECT_TRUE(platform::WriteFileAtomic(path, "the new text, longer"));
  }
  EXPECT_EQ(dir.Read("LOG.CVT"), "the new text, longer");
}

#ifndef _WIN32
// A named pipe in a shared folder is no file: it is not listed, and opening it
// fails at once instead of waiting for a writer.
TEST(ReadingFile, APipeIsNeitherListedNorWaitedFor) {
  TempDir dir;
  dir.Write("plain.txt", "text");
  std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

  std::vector<platform::FileFacts> entries;
  ASSERT_TRUE(platform::ListFolder(dir.Path(), entries, [] { return true; }));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "plain.txt");
  EXPECT_FALSE(platform::FileFactsOf(pipe).has_value());

  auto opening = std::async(std::launch::async, [&] {
    platform::OpenFailure failure = platform::OpenFailure::None;
    bool opened = platform::OpenForReading(pipe, failure) != nullptr;
    return std::make_pair(opened, failure);
  });
  if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // lets the waiting open return
    opening.wait();
    if (writer >= 0) close(writer);
    FAIL() << "opening a pipe waited for a writer";
  }
  auto [opened, failure] = opening.get();
  EXPECT_FALSE(opened);
  EXPECT_EQ(failure, platform::OpenFailure::AccessDenied);
}
#endif

}  // namespace
