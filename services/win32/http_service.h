#pragma once
// The web server as the program runs it. The main window makes one at
// start-up (the server starts when [Http] Access is on), opens its window
// from "&WWW/FileSharing...", asks StopAndIsBusy in its close sequence until
// the server's threads have ended, and deletes it at the end. The per-file
// question and the log's refresh reach the user-interface thread through a
// message-only window of the service; no connection thread shows anything.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/post.h"
#include "services/http_server.h"
#include "services/window_question.h"

class HttpService {
 public:
  // How long a connection waits for the user to answer the per-file question.
  static constexpr unsigned kQuestionWaitMs = 120000;

  // `webcamCaption` is asked on connection threads.
  HttpService(HWND owner, std::function<std::string()> webcamCaption);
  ~HttpService();
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  // Shows the server window (settings, addresses, log) until it is closed.
  void OpenWindow();
  // The close sequence: stops the server and ends its connections; true
  // while any of its threads still runs.
  bool StopAndIsBusy();
  http::HttpServer& Server() { return server_; }

  // Puts `settings` in force, as the window's OK does: saved, applied, the
  // port told to the address texts.
  void Apply(const http::HttpSettings& settings);

 private:
  static LRESULT CALLBACK MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void ShowLog();

  HWND owner_;
  HWND messages_ = nullptr;  // the message-only window on the user-interface thread
  HWND dialog_ = nullptr;    // the server window while it is open
  std::shared_ptr<WindowQuestions> questions_;
  platform::OneWaitingMessage logPosted_;
  http::HttpServer server_;
  friend struct HttpWindow;
};
