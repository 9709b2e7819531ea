#pragma once
// The method tables the webcam programs call, position by position (0 to 2
// IUnknown, 3 to 6 IDispatch), and the identifiers of the stand-in.
#include <windows.h>

#include <oaidl.h>

// The viewer's primary interface.
struct IViewerStandIn : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE At7() = 0;
  virtual HRESULT STDMETHODCALLTYPE At8(long value) = 0;
  virtual HRESULT STDMETHODCALLTYPE At9() = 0;
  virtual HRESULT STDMETHODCALLTYPE At10(BSTR user) = 0;
  virtual HRESULT STDMETHODCALLTYPE At11() = 0;
  virtual HRESULT STDMETHODCALLTYPE At12(long rating) = 0;
  virtual HRESULT STDMETHODCALLTYPE At13() = 0;
  virtual HRESULT STDMETHODCALLTYPE At14(BSTR target) = 0;
  virtual HRESULT STDMETHODCALLTYPE At15() = 0;
  virtual HRESULT STDMETHODCALLTYPE At16(BSTR room) = 0;
  virtual HRESULT STDMETHODCALLTYPE At17(BSTR token) = 0;
  virtual HRESULT STDMETHODCALLTYPE At18() = 0;
  virtual HRESULT STDMETHODCALLTYPE At19() = 0;  // start
  virtual HRESULT STDMETHODCALLTYPE At20() = 0;  // stop
  virtual HRESULT STDMETHODCALLTYPE At21() = 0;
  virtual HRESULT STDMETHODCALLTYPE At22() = 0;
  virtual HRESULT STDMETHODCALLTYPE At23() = 0;
  virtual HRESULT STDMETHODCALLTYPE At24(BSTR country) = 0;
  virtual HRESULT STDMETHODCALLTYPE At25() = 0;
  virtual HRESULT STDMETHODCALLTYPE At26() = 0;
  virtual HRESULT STDMETHODCALLTYPE At27(long* zoom) = 0;
  virtual HRESULT STDMETHODCALLTYPE At28(long zoom) = 0;
};

// The uploader's primary interface.
struct IUploaderStandIn : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE At7() = 0;
  virtual HRESULT STDMETHODCALLTYPE At8(long value) = 0;
  virtual HRESULT STDMETHODCALLTYPE At9() = 0;
  virtual HRESULT STDMETHODCALLTYPE At10(BSTR user) = 0;
  virtual HRESULT STDMETHODCALLTYPE At11(BSTR token) = 0;
  virtual HRESULT STDMETHODCALLTYPE At12() = 0;
  virtual HRESULT STDMETHODCALLTYPE At13(long value) = 0;
  virtual HRESULT STDMETHODCALLTYPE At14() = 0;  // options
  virtual HRESULT STDMETHODCALLTYPE At15() = 0;
  virtual HRESULT STDMETHODCALLTYPE At16() = 0;
  virtual HRESULT STDMETHODCALLTYPE At17(BSTR country) = 0;
};

// The class identifiers of the service's controls, which the stand-in takes.
inline constexpr CLSID kViewerClass = {0x9D39223E, 0xAE8E, 0x11D4, {0x8F, 0xD3, 0x00, 0xD0, 0xB7, 0x73, 0x02, 0x77}};
inline constexpr CLSID kUploaderClass = {0x8714912E, 0x380D, 0x11D5, {0xB8, 0xAA, 0x00, 0xD0, 0xB7, 0x8F, 0x3D, 0x48}};
// The stand-in's own interfaces: the primary ones and the event interface.
inline constexpr IID kViewerPrimaryId = {0x5c1b0a10, 0x7d3e, 0x4f21, {0x9a, 0x01, 0x43, 0x72, 0x76, 0x6c, 0x01, 0x01}};
inline constexpr IID kUploaderPrimaryId = {0x5c1b0a10, 0x7d3e, 0x4f21, {0x9a, 0x01, 0x43, 0x72, 0x76, 0x6c, 0x01, 0x02}};
inline constexpr IID kEventsId = {0x5c1b0a10, 0x7d3e, 0x4f21, {0x9a, 0x01, 0x43, 0x72, 0x76, 0x6c, 0x01, 0x03}};
