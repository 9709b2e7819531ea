#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The folder joined with `name` by the platform's separator.
  std::string File(const std::string& name) const;
  // Writes `content` to the file `name` in the folder; returns its path.
  std::string Write(const std::string& name, const std::string& content) const;
  // The file's content, or "<missing>" when it cannot be read.
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};
