#pragma once
// The dispatch interface a hosted control raises its events on: each call of
// Invoke is handed on as the dispatch identifier and the parameters, read as
// numbers, in their declared order.
#include <windows.h>

#include <oaidl.h>

#include "webcam/common/win32/hosted_control.h"

class EventSink : public IDispatch {
 public:
  // `events` is the identifier of the control's event interface.
  EventSink(const IID& events, ControlEventHandler handler);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                                   EXCEPINFO*, UINT*) override;

 private:
  virtual ~EventSink() = default;
  LONG references_ = 1;
  IID events_;
  ControlEventHandler handler_;
};
