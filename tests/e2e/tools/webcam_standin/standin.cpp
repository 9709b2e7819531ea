// A stand-in for the chat service's webcam controls, for the tests of Lumeni
// and Beamor: an in-process COM server that the test set-up registers under
// the controls' class identifiers in the test's Wine prefix only. It accepts
// the calls the programs make, writes each one (position and argument) as a
// line to the file named by CRV_WEBCAM_RECORD, and raises events on request:
// a WM_COPYDATA to its window (class "CrvWebcamStandIn") whose data id is the
// registered message "CrvWebcamStandInEvent" and whose text is "ID ARG...";
// an argument is a number, or a text when written "s:TEXT". A press of the
// left button on its window raises event 5 (the viewer's click). The uploader
// offers the buttons "&Broadcast" and "&Options..."; CRV_WEBCAM_STANDIN=
// no-broadcast leaves "&Broadcast" out, =refuse-calls fails every call.
#include <windows.h>

#include <ocidl.h>
#include <olectl.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/tools/webcam_standin/standin_interfaces.h"

namespace {

// The DLL's own instance handle, set at process attach and used as the instance of the window
// class and of every window and button created here.
HMODULE g_module = nullptr;
// Number of live controls, raised in the Control constructor and lowered in its destructor;
// DllCanUnloadNow answers S_OK only when it is zero.
LONG g_objects = 0;
constexpr char kWindowClass[] = "CrvWebcamStandIn";
// Posted by the WM_COPYDATA handler to the control's own window, so queued events are raised from
// the message loop after the handler has already returned TRUE to the sender.
constexpr UINT kRaiseQueued = WM_APP + 1;
// Child identifiers of the uploader's two buttons; WM_COMMAND brings them back in the low word of
// wParam.
constexpr int kBroadcastId = 101;
constexpr int kOptionsId = 102;

// An environment variable's value, or empty when it is unset, empty, or needs the whole buffer or
// more; for a value too long GetEnvironmentVariableA returns the size required, which is at least
// sizeof value.
std::string Setting(const char* name) {
  char value[1024] = "";
  DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n > 0 && n < sizeof value ? value : "";
}

// The file is opened in append mode for each line and closed at once, so no handle stays open
// between calls; with CRV_WEBCAM_RECORD unset or the file not opening, the line is dropped.
void Record(const std::string& line) {
  const std::string path = Setting("CRV_WEBCAM_RECORD");
  if (path.empty()) return;
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

// Converts in two passes, first measuring and then filling; the length comes from SysStringLen
// rather than a terminator, so an empty BSTR gives an empty string and a null one the text
// "(null)".
std::string Utf8(BSTR text) {
  if (!text) return "(null)";
  const int length = static_cast<int>(SysStringLen(text));
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// Each overload writes one line and then answers: At8(3) writes "8 3", At10 with "ann" writes 10
// "ann" with the quotes. With CRV_WEBCAM_STANDIN=refuse-calls the line is still written before
// E_FAIL is returned.
HRESULT Called(int position) {
  Record(std::to_string(position));
  return Setting("CRV_WEBCAM_STANDIN") == "refuse-calls" ? E_FAIL : S_OK;
}
HRESULT Called(int position, long value) {
  Record(std::to_string(position) + " " + std::to_string(value));
  return Setting("CRV_WEBCAM_STANDIN") == "refuse-calls" ? E_FAIL : S_OK;
}
HRESULT Called(int position, BSTR text) {
  Record(std::to_string(position) + " \"" + Utf8(text) + "\"");
  return Setting("CRV_WEBCAM_STANDIN") == "refuse-calls" ? E_FAIL : S_OK;
}

// Declared ahead because EventPoint keeps a reference to its owning Control and passes its
// reference counting on to it.
class Control;

// The one connection point: the control's event interface.
class EventPoint : public IConnectionPoint {
 public:
  // The point is a member of its Control, not a separate allocation; AddRef and Release go to the
  // owner, so a host holding the point keeps the whole control alive.
  explicit EventPoint(Control& owner) : owner_(owner) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
    *iid = kEventsId;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
  // The sink is kept as the IDispatch it gives for the event interface, holding the reference
  // QueryInterface added until Unadvise or Clear. Cookies count up from 1 and are not reused, so
  // the first Advise returns 1.
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
    IDispatch* dispatch = nullptr;
    if (!sink || !cookie || FAILED(sink->QueryInterface(kEventsId, reinterpret_cast<void**>(&dispatch))))
      return CONNECT_E_CANNOTCONNECT;
    *cookie = ++last_;
    sinks_[*cookie] = dispatch;
    Record("advise");
    return S_OK;
  }
  // An unknown or already removed cookie gives CONNECT_E_NOCONNECTION and records nothing.
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
    auto found = sinks_.find(cookie);
    if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
    found->second->Release();
    sinks_.erase(found);
    Record("unadvise");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }

  // Calls every subscriber's Invoke with `id` and `arguments` (in order).
  void Raise(int id, const std::vector<VARIANT>& arguments) {
    // DISPPARAMS holds arguments last first, so arguments (7, "bob") go out as rgvarg ["bob", 7].
    // The copies are shallow: the BSTRs still belong to the caller, which clears them after this
    // returns.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS parameters{reversed.empty() ? nullptr : reversed.data(), nullptr,
                          static_cast<UINT>(reversed.size()), 0};
    // A snapshot with an extra reference on each sink, so a sink that unadvises inside its own
    // Invoke neither disturbs this loop nor is freed while being called.
    std::vector<IDispatch*> sinks;
    for (auto& entry : sinks_) {
      entry.second->AddRef();
      sinks.push_back(entry.second);
    }
    for (IDispatch* sink : sinks) {
      VARIANT result;
      VariantInit(&result);
      // The result of Invoke is not looked at; whatever it returned is freed just below.
      sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr);
      VariantClear(&result);
      sink->Release();
    }
  }
  // Drops every remaining sink without writing an "unadvise" line; the destructor calls it.
  void Clear() {
    for (auto& entry : sinks_) entry.second->Release();
    sinks_.clear();
  }

 private:
  Control& owner_;
  std::map<DWORD, IDispatch*> sinks_;
  DWORD last_ = 0;
};

// The OLE plumbing both stand-ins share: embedding, in-place activation with
// a window of its own, the connection point and the event requests.
class Control : public IOleObject,
                public IOleInPlaceObject,
                public IConnectionPointContainer,
                public IProvideClassInfo2,
                public IPersistStreamInit {
 public:
  // references_ starts at 1 for the creator: the factory takes the caller's interface with
  // QueryInterface and then gives this first reference back.
  Control(const CLSID& clsid, const char* kind) : clsid_(clsid), kind_(kind), events_(*this) {
    InterlockedIncrement(&g_objects);
    Record(std::string("create ") + kind);
  }
  // Deactivate comes first so the window is unhooked from this object and destroyed before the
  // sinks and the site are released.
  virtual ~Control() {
    Deactivate();
    events_.Clear();
    if (site_) site_->Release();
    InterlockedDecrement(&g_objects);
  }

  // Interfaces of the concrete control (its primary one) or nullptr.
  virtual void* Primary(REFIID iid) = 0;
  virtual void AddChildren(HWND) {}
  virtual void OnChildCommand(int) {}

  // Primary is asked first, so IUnknown and IDispatch resolve to the concrete control's primary
  // interface; the base interfaces IOleWindow, IProvideClassInfo and IPersist map to the derived
  // ones the control implements. Every success adds exactly one reference.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (void* primary = Primary(iid))
      *out = primary;
    else if (IsEqualIID(iid, IID_IOleObject))
      *out = static_cast<IOleObject*>(this);
    else if (IsEqualIID(iid, IID_IOleInPlaceObject) || IsEqualIID(iid, IID_IOleWindow))
      *out = static_cast<IOleInPlaceObject*>(this);
    else if (IsEqualIID(iid, IID_IConnectionPointContainer))
      *out = static_cast<IConnectionPointContainer*>(this);
    else if (IsEqualIID(iid, IID_IProvideClassInfo2) || IsEqualIID(iid, IID_IProvideClassInfo))
      *out = static_cast<IProvideClassInfo2*>(this);
    else if (IsEqualIID(iid, IID_IPersistStreamInit) || IsEqualIID(iid, IID_IPersist))
      *out = static_cast<IPersistStreamInit*>(this);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    // With the last reference gone, the virtual destructor runs the concrete control's part and
    // then Control's.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // ---- IOleObject
  HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
    // The new site gets its reference before the old one is released, so passing the current site
    // again cannot free it in between.
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override {
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close(DWORD) override {
    Deactivate();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  // Every verb activates in place; a site given with the verb wins over the stored one.
  HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) override {
    return Activate(site ? site : site_, parent, rect);
  }
  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override {
    *clsid = clsid_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
  HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL* size) override {
    if (size) extent_ = *size;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* size) override {
    *size = extent_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
  // Among other flags, tells the host to set the client site before anything else and to activate
  // the control in place as soon as it becomes visible.
  HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override {
    *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST |
              OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // ---- IOleInPlaceObject
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    *window = window_;
    // Fails with E_FAIL until Activate has made the window, and again after Deactivate.
    return window_ ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override {
    Deactivate();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
  // Only the position rectangle moves the window; the clip rectangle is ignored, and before
  // activation nothing moves.
  HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT) override {
    if (window_ && position)
      MoveWindow(window_, position->left, position->top, position->right - position->left,
                 position->bottom - position->top, TRUE);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

  // ---- IConnectionPointContainer
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  // Only the event interface has a point; the pointer handed out is the embedded EventPoint, and
  // the reference added is the control's own, matching EventPoint::Release.
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    *out = nullptr;
    if (!IsEqualIID(iid, kEventsId)) return CONNECT_E_NOCONNECTION;
    *out = &events_;
    AddRef();
    return S_OK;
  }

  // ---- IProvideClassInfo2
  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override {
    *info = nullptr;
    return E_NOTIMPL;
  }
  // Answers only the request for the default source dispatch interface, with kEventsId, which
  // tells a host which interface to subscribe with.
  HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) override {
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID || !guid) return E_INVALIDARG;
    *guid = kEventsId;
    return S_OK;
  }

  // ---- IPersistStreamInit
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override {
    *clsid = clsid_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Load(LPSTREAM) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Save(LPSTREAM, BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override {
    size->QuadPart = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }

  // Raises event `id` with number or text arguments.
  void Raise(int id, const std::vector<std::string>& words) {
    std::vector<VARIANT> arguments;
    for (const std::string& word : words) {
      VARIANT value;
      VariantInit(&value);
      if (word.rfind("s:", 0) == 0) {
        const std::wstring wide(word.begin() + 2, word.end());
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(wide.c_str());
      } else {
        value.vt = VT_I4;
        value.lVal = std::strtol(word.c_str(), nullptr, 10);
      }
      arguments.push_back(value);
    }
    events_.Raise(id, arguments);
    for (VARIANT& value : arguments) VariantClear(&value);
  }

 protected:
  HWND Window() const { return window_; }

 private:
  // Does nothing once the window exists. With an in-place site, the site's window replaces the
  // parent passed in, the site hears OnInPlaceActivate, and GetWindowContext supplies the
  // position; the frame and document it returns are released at once.
  HRESULT Activate(IOleClientSite* site, HWND parent, LPCRECT rect) {
    if (window_) return S_OK;
    RECT position = rect ? *rect : RECT{0, 0, 0, 0};
    IOleInPlaceSite* inPlace = nullptr;
    if (site && SUCCEEDED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) {
      HWND siteWindow = nullptr;
      if (SUCCEEDED(inPlace->GetWindow(&siteWindow)) && siteWindow) parent = siteWindow;
      inPlace->OnInPlaceActivate();
      IOleInPlaceFrame* frame = nullptr;
      IOleInPlaceUIWindow* document = nullptr;
      RECT clip{};
      OLEINPLACEFRAMEINFO info{sizeof info, FALSE, nullptr, nullptr, 0};
      if (SUCCEEDED(inPlace->GetWindowContext(&frame, &document, &position, &clip, &info))) {
        if (frame) frame->Release();
        if (document) document->Release();
      }
      inPlace->Release();
    }
    // Neither the site nor the caller gave a window to create the child in.
    if (!parent) return E_UNEXPECTED;
    // An empty or inverted rectangle, as with no rect and no site, makes the control fill the
    // parent's client area.
    if (position.right <= position.left || position.bottom <= position.top) GetClientRect(parent, &position);
    // this goes in as the creation parameter, which WindowProc stores at WM_NCCREATE so later
    // messages find the control.
    window_ = CreateWindowExA(0, kWindowClass, kind_, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, position.left,
                              position.top, position.right - position.left, position.bottom - position.top, parent,
                              nullptr, g_module, this);
    if (!window_) return E_FAIL;
    // Children are added only after the window exists, since they are created inside it.
    AddChildren(window_);
    Record("activate");
    return S_OK;
  }

  // window_ and the window's user data are cleared before DestroyWindow, so messages sent during
  // destruction no longer reach this object and a second call returns at once.
  void Deactivate() {
    if (!window_) return;
    HWND window = window_;
    window_ = nullptr;
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages before WM_NCCREATE, and any after Deactivate cleared the user data, find no control
    // and go straight to DefWindowProcA.
    if (message == WM_NCCREATE)
      SetWindowLongPtrA(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* control = reinterpret_cast<Control*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (control) {
      switch (message) {
        case WM_COPYDATA: {
          auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
          // Only data whose id equals the value registered for "CrvWebcamStandInEvent" is taken;
          // registering the same name gives the same value in every process of the session, so a
          // sender can compute it too. The text is copied by cbData, so it needs no terminator.
          if (!data || data->dwData != RegisterWindowMessageA("CrvWebcamStandInEvent") || !data->lpData) return FALSE;
          control->queued_.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
          PostMessageA(window, kRaiseQueued, 0, 0);
          return TRUE;
        }
        case kRaiseQueued:
          control->RaiseQueued();
          return 0;
        case WM_LBUTTONDOWN:
          // A left-button press raises event 5 at once, with no arguments.
          control->Raise(5, {});
          return 0;
        case WM_COMMAND:
          // Only clicks of child buttons go on, with the button's identifier from the low word.
          if (HIWORD(wParam) == BN_CLICKED) control->OnChildCommand(LOWORD(wParam));
          return 0;
        case WM_ERASEBKGND: {
          RECT area;
          GetClientRect(window, &area);
          // Fills the whole client area gray; returning nonzero tells Windows the background is
          // erased.
          FillRect(reinterpret_cast<HDC>(wParam), &area, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
          return 1;
        }
      }
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  // Handles texts until the queue is empty, so texts arriving while a Raise runs are taken in the
  // same pass. The first word must be the event number, else the text is dropped; the rest split
  // on white space, so "3 7 s:bob" raises event 3 with 7 and "bob", and a text argument cannot
  // hold a space.
  void RaiseQueued() {
    while (!queued_.empty()) {
      std::istringstream words(queued_.front());
      queued_.pop_front();
      int id = 0;
      if (!(words >> id)) continue;
      std::vector<std::string> arguments;
      for (std::string word; words >> word;) arguments.push_back(word);
      Raise(id, arguments);
    }
  }

 public:
  // Registered once, from DllMain at process attach, before any control can create a window of
  // this class.
  static void RegisterWindowClass() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = g_module;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
  }

 private:
  LONG references_ = 1;
  CLSID clsid_;
  const char* kind_;
  EventPoint events_;
  IOleClientSite* site_ = nullptr;
  HWND window_ = nullptr;
  // Reported by GetExtent until SetExtent gives another; OLE extents are in HIMETRIC units.
  SIZEL extent_{5000, 5000};
  // Event texts taken from WM_COPYDATA and waiting for kRaiseQueued.
  std::deque<std::string> queued_;
};

// Answers only IUnknown and IConnectionPoint; the reference added goes to the owning control.
HRESULT EventPoint::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}
ULONG EventPoint::AddRef() { return owner_.AddRef(); }
ULONG EventPoint::Release() { return owner_.Release(); }
// Hands back the owning control as the container, with a reference on it.
HRESULT EventPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
  *out = &owner_;
  owner_.AddRef();
  return S_OK;
}

// The dispatch methods a primary interface has (the programs call by position).
#define CRV_STANDIN_DISPATCH                                                                         \
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {                                 \
    *count = 0;                                                                                      \
    return S_OK;                                                                                     \
  }                                                                                                  \
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {                     \
    *info = nullptr;                                                                                 \
    return E_NOTIMPL;                                                                                \
  }                                                                                                  \
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {         \
    return E_NOTIMPL;                                                                                \
  }                                                                                                  \
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) \
      override {                                                                                     \
    return E_NOTIMPL;                                                                                \
  }                                                                                                  \
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {                        \
    return Control::QueryInterface(iid, out);                                                        \
  }                                                                                                  \
  ULONG STDMETHODCALLTYPE AddRef() override { return Control::AddRef(); }                            \
  ULONG STDMETHODCALLTYPE Release() override { return Control::Release(); }

// Each At method records its table position with its argument and answers as Called decides.
// Primary maps IUnknown, IDispatch and kViewerPrimaryId to the primary interface; the shared
// dispatch methods give no type information and refuse Invoke and names, so callers must use the
// table positions directly.
class ViewerControl : public IViewerStandIn, public Control {
 public:
  ViewerControl() : Control(kViewerClass, "viewer") {}
  void* Primary(REFIID iid) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kViewerPrimaryId))
      return static_cast<IViewerStandIn*>(this);
    return nullptr;
  }
  CRV_STANDIN_DISPATCH
  HRESULT STDMETHODCALLTYPE At7() override { return Called(7); }
  HRESULT STDMETHODCALLTYPE At8(long value) override { return Called(8, value); }
  HRESULT STDMETHODCALLTYPE At9() override { return Called(9); }
  HRESULT STDMETHODCALLTYPE At10(BSTR user) override { return Called(10, user); }
  HRESULT STDMETHODCALLTYPE At11() override { return Called(11); }
  HRESULT STDMETHODCALLTYPE At12(long rating) override { return Called(12, rating); }
  HRESULT STDMETHODCALLTYPE At13() override { return Called(13); }
  HRESULT STDMETHODCALLTYPE At14(BSTR target) override { return Called(14, target); }
  HRESULT STDMETHODCALLTYPE At15() override { return Called(15); }
  HRESULT STDMETHODCALLTYPE At16(BSTR room) override { return Called(16, room); }
  HRESULT STDMETHODCALLTYPE At17(BSTR token) override { return Called(17, token); }
  HRESULT STDMETHODCALLTYPE At18() override { return Called(18); }
  HRESULT STDMETHODCALLTYPE At19() override { return Called(19); }
  HRESULT STDMETHODCALLTYPE At20() override { return Called(20); }
  HRESULT STDMETHODCALLTYPE At21() override { return Called(21); }
  HRESULT STDMETHODCALLTYPE At22() override { return Called(22); }
  HRESULT STDMETHODCALLTYPE At23() override { return Called(23); }
  HRESULT STDMETHODCALLTYPE At24(BSTR country) override { return Called(24, country); }
  HRESULT STDMETHODCALLTYPE At25() override { return Called(25); }
  HRESULT STDMETHODCALLTYPE At26() override { return Called(26); }
  HRESULT STDMETHODCALLTYPE At27(long* zoom) override {
    // A null out pointer fails before anything is recorded; otherwise the stored zoom, 2 at first,
    // is returned and "27 out N" recorded, and refuse-calls does not apply here.
    if (!zoom) return E_POINTER;
    *zoom = zoom_;
    Record("27 out " + std::to_string(zoom_));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE At28(long zoom) override {
    // The zoom is stored before Called, so even a refused call changes what At27 reports next.
    zoom_ = zoom;
    return Called(28, zoom);
  }

 private:
  long zoom_ = 2;
};

// Built like the viewer on its own table; its window also gets push buttons whose clicks are
// recorded.
class UploaderControl : public IUploaderStandIn, public Control {
 public:
  UploaderControl() : Control(kUploaderClass, "uploader") {}
  void* Primary(REFIID iid) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kUploaderPrimaryId))
      return static_cast<IUploaderStandIn*>(this);
    return nullptr;
  }
  CRV_STANDIN_DISPATCH
  HRESULT STDMETHODCALLTYPE At7() override { return Called(7); }
  HRESULT STDMETHODCALLTYPE At8(long value) override { return Called(8, value); }
  HRESULT STDMETHODCALLTYPE At9() override { return Called(9); }
  HRESULT STDMETHODCALLTYPE At10(BSTR user) override { return Called(10, user); }
  HRESULT STDMETHODCALLTYPE At11(BSTR token) override { return Called(11, token); }
  HRESULT STDMETHODCALLTYPE At12() override { return Called(12); }
  HRESULT STDMETHODCALLTYPE At13(long value) override { return Called(13, value); }
  HRESULT STDMETHODCALLTYPE At14() override { return Called(14); }
  HRESULT STDMETHODCALLTYPE At15() override { return Called(15); }
  HRESULT STDMETHODCALLTYPE At16() override { return Called(16); }
  HRESULT STDMETHODCALLTYPE At17(BSTR country) override { return Called(17, country); }

  // Buttons are 90 by 24 pixels starting at x = 4, each next one 96 further; with no-broadcast,
  // "&Options..." takes x = 4.
  void AddChildren(HWND window) override {
    int left = 4;
    if (Setting("CRV_WEBCAM_STANDIN") != "no-broadcast") {
      CreateWindowExA(0, "BUTTON", "&Broadcast", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, left, 4, 90, 24,
                      window, reinterpret_cast<HMENU>(kBroadcastId), g_module, nullptr);
      left += 96;
    }
    CreateWindowExA(0, "BUTTON", "&Options...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, left, 4, 90, 24,
                    window, reinterpret_cast<HMENU>(kOptionsId), g_module, nullptr);
  }
  // A click records the button's text, e.g. "button &Options...".
  void OnChildCommand(int id) override {
    if (id == kBroadcastId) Record("button &Broadcast");
    if (id == kOptionsId) Record("button &Options...");
  }
};

// One static factory per class, living as long as the module; AddRef and Release return constants
// and never delete.
class Factory : public IClassFactory {
 public:
  explicit Factory(const CLSID& clsid) : clsid_(clsid) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // static: lives with the module
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Aggregation is refused. A class other than the viewer's creates an uploader, but
  // DllGetClassObject hands out factories for only these two classes. If QueryInterface fails, the
  // Release below drops the first reference and deletes the new control.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    Control* control = nullptr;
    if (IsEqualCLSID(clsid_, kViewerClass))
      control = new ViewerControl();
    else
      control = new UploaderControl();
    const HRESULT result = control->QueryInterface(iid, out);
    control->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  CLSID clsid_;
};

// The two factories; DllGetClassObject picks one by class identifier.
Factory g_viewerFactory(kViewerClass);
Factory g_uploaderFactory(kUploaderClass);

}  // namespace

// At attach the instance is saved first, since the window class registered next uses it.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    // Thread attach and detach notifications are not used here.
    DisableThreadLibraryCalls(instance);
    Control::RegisterWindowClass();
  }
  return TRUE;
}

// Returns the matching factory's interface, or CLASS_E_CLASSNOTAVAILABLE with a null pointer for
// any other class.
extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (IsEqualCLSID(clsid, kViewerClass)) return g_viewerFactory.QueryInterface(iid, out);
  if (IsEqualCLSID(clsid, kUploaderClass)) return g_uploaderFactory.QueryInterface(iid, out);
  *out = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

// LockServer changes nothing, so the answer rests on the count of live controls alone.
extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }
