#pragma once
// A webcam control hosted in a dialog through ATL's control host: the dialog
// template places a window of class "AtlAxWin" whose text is the control's
// class identifier, and the host creates the control in it.
#include <windows.h>

#include <ocidl.h>

#include <functional>

#include "webcam/common/control_call.h"

// Loads ATL (atl.dll) and registers its host window class "AtlAxWin". False
// when ATL is missing: dialogs that host a control then cannot be created.
bool InitControlHost();

// Receives the control's events: the dispatch identifier and the parameters.
using ControlEventHandler = std::function<void(int id, const EventArguments& arguments)>;

class HostedControl {
 public:
  HostedControl() = default;
  ~HostedControl() { Release(); }
  HostedControl(const HostedControl&) = delete;
  HostedControl& operator=(const HostedControl&) = delete;

  // Takes the primary interface of the control in the host window `host`.
  // False when the host holds no control (it is not installed).
  bool Attach(HWND host);
  bool Attached() const { return primary_ != nullptr; }

  // Makes the call by its position in the primary interface's method table;
  // a text goes as a wide string made from the ANSI code page and is freed
  // after the call. The control's result, E_POINTER without a control.
  HRESULT Call(const ControlCall& call);
  // Calls the method at `position` that hands out one number.
  HRESULT ReadNumber(int position, long* number);

  // Subscribes `handler` to the control's default event interface (as the
  // control names it through IProvideClassInfo2). False when it has none.
  bool Subscribe(ControlEventHandler handler);
  // Ends the subscription and lets the control go.
  void Release();

 private:
  IDispatch* primary_ = nullptr;
  IConnectionPoint* events_ = nullptr;
  DWORD cookie_ = 0;
};
