#include "webcam/common/win32/event_sink.h"

#include <utility>

namespace {

// A parameter as a number: integers of any size, by value or by reference,
// and whatever else the system can convert.
std::optional<int64_t> NumberOf(const VARIANT& parameter) {
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(&parameter), 0, VT_I8))) return std::nullopt;
  return number.llVal;
}

}  // namespace

EventSink::EventSink(const IID& events, ControlEventHandler handler) : events_(events), handler_(std::move(handler)) {}

HRESULT EventSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, events_)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG EventSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG EventSink::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*, UINT*) {
  if (result) VariantInit(result);
  EventArguments arguments;
  if (parameters && parameters->rgvarg) {
    // The caller lists the parameters last first.
    for (UINT i = parameters->cArgs; i > 0; --i) arguments.push_back(NumberOf(parameters->rgvarg[i - 1]));
  }
  AddRef();  // the handler may end the subscription
  handler_(static_cast<int>(id), arguments);
  Release();
  return S_OK;
}
