/*
 * Ties the web server to the user-interface thread. The constructor makes a message-only window, a
 * WindowQuestions that posts to it, and the server with hooks that ask through those questions;
 * the log's change callback posts kLogMessage to the same window. Settings come from the main
 * settings file, are told to others through SetHttpPresence and then applied. The destructor
 * undoes this in order: log callback, server, questions, questions still queued, window.
 */
#include "services/win32/http_service.h"

#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/http_presence.h"
#include "services/http_settings.h"

namespace {

constexpr char kMessageClass[] = "CorvelleHttp:class";
constexpr UINT kQuestionMessage = WM_APP + 1;  // a per-file question (WindowQuestions block)
constexpr UINT kLogMessage = WM_APP + 2;       // the log has new lines

http::ServerHooks Hooks(const std::shared_ptr<WindowQuestions>& questions, std::function<std::string()> caption) {
  http::ServerHooks hooks;
  // Only Yes serves the file; No, the time-out and cancellation all return false.
  hooks.askToServe = [questions](const std::string& text) {
    return questions->Ask(text, "HTTP File Request", MB_YESNO | MB_ICONQUESTION, HttpService::kQuestionWaitMs) ==
           platform::Answer::Yes;
  };
  hooks.webcamCaption = std::move(caption);
  hooks.loginName = [] { return ChatName(); };
  hooks.beep = [] { MessageBeep(MB_OK); };
  return hooks;
}

HWND CreateMessageWindow(HttpService* service) {
  // The class is registered once per process; a failed registration stays failed for every later
  // service.
  static ATOM atom = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kMessageClass;
    return RegisterClassA(&wc);
  }();
  if (!atom) return nullptr;
  // HWND_MESSAGE makes a window that is never shown and only receives messages.
  HWND window = CreateWindowExA(0, kMessageClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
  // MessageProc finds the service through this pointer.
  if (window) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(service));
  return window;
}

}  // namespace

// The initializers run in declaration order, so the window exists before the questions that post
// to it and both before the server whose hooks use them.
HttpService::HttpService(HWND owner, std::function<std::string()> webcamCaption)
    : owner_(owner),
      messages_(CreateMessageWindow(this)),
      questions_(std::make_shared<WindowQuestions>(messages_, kQuestionMessage)),
      server_(Hooks(questions_, std::move(webcamCaption))) {
  if (messages_) SetWindowLongPtrA(messages_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HttpService::MessageProc));
  HWND messages = messages_;
  // The handle is captured by value; the posting goes through logPosted_ of this service.
  server_.Log().SetChanged([this, messages] { logPosted_.Post(messages, kLogMessage); });
  const http::HttpSettings settings = http::ReadHttpSettings(MainIni());
  SetHttpPresence(http::Presence(settings));
  server_.Apply(settings);
}

HttpService::~HttpService() {
  // Cleared first so no server thread reaches this service through the log once it is being
  // destroyed.
  server_.Log().SetChanged({});
  server_.Close();
  questions_->CancelAll();
  if (messages_) {
    // Questions posted and never taken are freed here.
    MSG msg;
    while (PeekMessageA(&msg, messages_, kQuestionMessage, kQuestionMessage, PM_REMOVE)) WindowQuestions::Answer(msg.lParam);
    // A message still arriving after this finds no service in MessageProc.
    SetWindowLongPtrA(messages_, GWLP_USERDATA, 0);
    DestroyWindow(messages_);
  }
}

bool HttpService::StopAndIsBusy() {
  server_.Close();
  questions_->CancelAll();
  // The close sequence calls this repeatedly until it returns false.
  return server_.Busy();
}

void HttpService::Apply(const http::HttpSettings& settings) {
  // A save failure is reported, yet the settings are still told to others and applied.
  if (!http::WriteHttpSettings(MainIni(), settings))
    platform::Ask("The web server's settings could not be saved; they apply until the program ends.", "Error");
  SetHttpPresence(http::Presence(settings));
  server_.Apply(settings);
}

LRESULT CALLBACK HttpService::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* service = reinterpret_cast<HttpService*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case kQuestionMessage:
      // A question whose asker gave up is dropped unseen.
      WindowQuestions::Answer(lParam);
      return 0;
    case kLogMessage:
      // Null once the destructor has cleared the user data.
      if (service) {
        service->logPosted_.Taken();
        service->ShowLog();
      }
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
