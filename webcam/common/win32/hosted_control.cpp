/*
 * Loads ATL at run time, takes the control held by one of ATL's host windows, and drives it
 * through its dispatch interface. HostedControl keeps that interface from Attach onwards. Call and
 * ReadNumber jump straight into its method table by position instead of going through Invoke.
 * Subscribe asks the control for its default event interface and connects an EventSink to it.
 * Release ends the subscription before letting the control go. Attach must succeed first: without
 * it Call and ReadNumber return E_POINTER and Subscribe returns false.
 */
#include "webcam/common/win32/hosted_control.h"

#include <string>

#include "webcam/common/win32/event_sink.h"

namespace {

using AxWinInit = BOOL(WINAPI*)();
using AxGetControl = HRESULT(WINAPI*)(HWND, IUnknown**);

HMODULE Atl() {
  // A function-local static, so the library is loaded on the first call only; a failed load stays
  // null for every later call.
  static HMODULE atl = LoadLibraryA("atl.dll");
  return atl;
}

// Methods of the primary interface by their argument.
using PlainMethod = HRESULT(STDMETHODCALLTYPE*)(IDispatch*);
using NumberMethod = HRESULT(STDMETHODCALLTYPE*)(IDispatch*, long);
using TextMethod = HRESULT(STDMETHODCALLTYPE*)(IDispatch*, BSTR);
using ReadMethod = HRESULT(STDMETHODCALLTYPE*)(IDispatch*, long*);

template <typename Method>
Method MethodAt(IDispatch* object, int position) {
  // A COM object's first pointer is its method table; the caller must give a position inside that
  // table and a Method type that matches the slot's signature, and neither is checked here.
  void** table = *reinterpret_cast<void***>(object);
  return reinterpret_cast<Method>(table[position]);
}

// A wide string of `text` in the ANSI code page.
BSTR WideText(const std::string& text) {
  // The first conversion has no output buffer and only measures; for "ab" it gives 2, and
  // SysAllocStringLen then allocates 2 characters plus the terminator.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  BSTR wide = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  // Empty text measures 0, so the conversion is skipped and an empty but non-null string is still
  // returned when the allocation succeeds.
  if (wide && length > 0)
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide, length);
  return wide;
}

}  // namespace

bool InitControlHost() {
  HMODULE atl = Atl();
  if (!atl) return false;
  // The export is cast through void* to turn the FARPROC into the init signature; false when ATL,
  // the export or the registration itself is missing.
  auto init = reinterpret_cast<AxWinInit>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
  return init && init();
}

bool HostedControl::Attach(HWND host) {
  // Drops any earlier control and subscription first, so attaching twice never holds two controls.
  Release();
  HMODULE atl = Atl();
  auto getControl =
      atl ? reinterpret_cast<AxGetControl>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl"))) : nullptr;
  IUnknown* control = nullptr;
  if (!getControl || !host || FAILED(getControl(host, &control)) || !control) return false;
  // The result of QueryInterface is not checked; success is judged by whether primary_ was filled.
  control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&primary_));
  // The host's reference goes now; primary_ keeps its own reference from QueryInterface.
  control->Release();
  return primary_ != nullptr;
}

HRESULT HostedControl::Call(const ControlCall& call) {
  if (!primary_) return E_POINTER;
  switch (call.argument) {
    case ControlCall::Argument::None:
      return MethodAt<PlainMethod>(primary_, call.position)(primary_);
    case ControlCall::Argument::Number:
      return MethodAt<NumberMethod>(primary_, call.position)(primary_, call.number);
    case ControlCall::Argument::Text: {
      BSTR text = WideText(call.text);
      if (!text) return E_OUTOFMEMORY;
      const HRESULT result = MethodAt<TextMethod>(primary_, call.position)(primary_, text);
      SysFreeString(text);
      return result;
    }
  }
  // Reached only for an argument value that none of the cases names.
  return E_INVALIDARG;
}

HRESULT HostedControl::ReadNumber(int position, long* number) {
  if (!primary_) return E_POINTER;
  return MethodAt<ReadMethod>(primary_, position)(primary_, number);
}

bool HostedControl::Subscribe(ControlEventHandler handler) {
  // A second Subscribe is refused while one is active, so the first handler is never replaced.
  if (!primary_ || events_) return false;
  IProvideClassInfo2* info = nullptr;
  IConnectionPointContainer* points = nullptr;
  IID eventsId{};
  // The && chain stops at the first failing step, so later interfaces are never asked for.
  bool ok = SUCCEEDED(primary_->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info))) &&
            SUCCEEDED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &eventsId)) &&
            SUCCEEDED(primary_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points))) &&
            SUCCEEDED(points->FindConnectionPoint(eventsId, &events_));
  // Both helper interfaces are released whether the chain succeeded or not.
  if (info) info->Release();
  if (points) points->Release();
  if (!ok) return false;
  auto* sink = new EventSink(eventsId, std::move(handler));
  // The sink starts with one reference and Advise adds the control's own, so the Release below
  // leaves the control as its only owner.
  ok = SUCCEEDED(events_->Advise(sink, &cookie_));
  sink->Release();  // the control holds it while subscribed
  if (!ok) {
    // On a failed Advise the connection point is dropped so events_ is null again and Subscribe
    // can be retried.
    events_->Release();
    events_ = nullptr;
  }
  return ok;
}

void HostedControl::Release() {
  if (events_) {
    // Unadvise runs while the connection point is still held, and both pointers are nulled, so a
    // second Release does nothing.
    events_->Unadvise(cookie_);
    events_->Release();
    events_ = nullptr;
  }
  if (primary_) {
    primary_->Release();
    primary_ = nullptr;
  }
}
