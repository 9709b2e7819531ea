#pragma once
// The request engine's surroundings for tests: files kept in memory, a fixed
// clock, scripted answers to the per-file question, and a record of every
// path the engine looked at or opened.
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "services/http_exchange.h"

inline constexpr int64_t kTestNow = 784111777;  // Sun, 6 Nov 1994 08:49:37 GMT

struct MemoryFileSpec {
  MemoryFileSpec(std::string text = {}, bool isHidden = false) : content(std::move(text)), hidden(isHidden) {}
  std::string content;
  bool hidden = false;
  int64_t modified = 784111777 - 3600;
  // Failures of the first opens, in order; afterwards the file opens.
  std::deque<platform::OpenFailure> failures;
};

class MemoryFile final : public platform::ReadingFile {
 public:
  MemoryFile(std::string content, int64_t modified) : content_(std::move(content)), modified_(modified) {}
  int Read(char* buffer, int length) override {
    size_t n = std::min(static_cast<size_t>(length), content_.size() - at_);
    std::memcpy(buffer, content_.data() + at_, n);
    at_ += n;
    return static_cast<int>(n);
  }
  uint64_t Size() const override { return content_.size(); }
  int64_t Modified() const override { return modified_; }

 private:
  std::string content_;
  size_t at_ = 0;
  int64_t modified_;
};

class FakeSurroundings : public http::ExchangeSurroundings {
 public:
  std::map<std::string, MemoryFileSpec> files;  // by path
  std::deque<bool> answers;                     // the per-file question's answers
  std::vector<std::string> questions;
  std::vector<std::string> touched;             // every path looked at or opened
  std::vector<std::string> logs;
  int pauses = 0;
  std::string caption = "my caption";
  std::string login = "alice";

  int64_t Now() override { return kTestNow; }
  std::string LoginName() override { return login; }
  bool AskToServe(const std::string& peer, const std::string& fullPath) override {
    questions.push_back("Request from " + peer + "\n\n" + fullPath);
    if (answers.empty()) return false;
    bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  std::optional<platform::FileFacts> Facts(const std::string& path) override {
    touched.push_back(path);
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    platform::FileFacts facts;
    facts.name = path;
    facts.size = it->second.content.size();
    facts.hidden = it->second.hidden;
    facts.modified = it->second.modified;
    return facts;
  }
  std::unique_ptr<platform::ReadingFile> Open(const std::string& path, platform::OpenFailure& failure) override {
    touched.push_back(path);
    auto it = files.find(path);
    if (it == files.end()) {
      failure = platform::OpenFailure::NotFound;
      return nullptr;
    }
    if (!it->second.failures.empty()) {
      failure = it->second.failures.front();
      it->second.failures.pop_front();
      return nullptr;
    }
    failure = platform::OpenFailure::None;
    return std::make_unique<MemoryFile>(it->second.content, it->second.modified);
  }
  bool PauseBeforeRetry(unsigned) override {
    ++pauses;
    return true;
  }
  std::string WebcamCaption() override { return caption; }
  uint32_t RandomNumber() override { return 0xBEEF; }
  void Log(std::string_view event, std::string_view detail) override {
    logs.push_back(std::string(event) + (detail.empty() ? "" : " " + std::string(detail)));
  }
};

// The whole text an answer sends: its text, then its file.
inline std::string Sent(http::Answer& answer) {
  std::string out = answer.text;
  if (answer.file) {
    char piece[4096];
    int n;
    while ((n = answer.file->Read(piece, sizeof piece)) > 0) out.append(piece, static_cast<size_t>(n));
  }
  return out;
}
