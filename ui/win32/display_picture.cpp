// Before <windows.h>, whose Escape function would hide the writer's Escape.
#include "core/display_writer.h"
#include "ui/win32/display_picture.h"

#include <ole2.h>
#include <richedit.h>
#include <richole.h>

#include <array>
#include <mutex>

namespace {

// The smallest data object that hands out one bitmap, for the static OLE
// object to copy its picture from.
class BitmapData : public IDataObject {
 public:
  // The bitmap stays the caller's; this object only hands out copies of it.
  explicit BitmapData(HBITMAP bitmap) : bitmap_(bitmap) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
      *out = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the caller's stack

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    // Each GetData makes a fresh duplicate, so bitmap_ itself is never given away.
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    medium->tymed = TYMED_GDI;
    medium->hBitmap = static_cast<HBITMAP>(OleDuplicateData(bitmap_, CF_BITMAP, 0));  // the receiver owns the copy
    medium->pUnkForRelease = nullptr;
    return medium->hBitmap ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // Only CF_BITMAP through a GDI handle is offered, and a null format is refused rather than
    // read.
    return format && format->cfFormat == CF_BITMAP && (format->tymed & TYMED_GDI) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  HBITMAP bitmap_;
  // Starts at 1 for the creating scope, and Release only counts down and never deletes, because
  // the object is a local of InsertDisplayPicture.
  ULONG references_ = 1;
};

// Skips the interfaces still null because an earlier step of the creation chain failed.
template <typename T>
void ReleaseIf(T* p) {
  if (p) p->Release();
}

// Smiley index n takes the n-th character of this string as its file name, with 16 characters for
// indexes 0 to 15.
const char kSmileyFileLetters[] = "1G23456789CBADEF";

}  // namespace

bool InsertDisplayPicture(HWND display, HBITMAP bitmap) {
  if (!display || !bitmap) return false;
  // The thread_local initialiser runs OleInitialize once per thread, on the first call. A failure
  // is remembered, so later calls on that thread return false without trying again.
  thread_local bool oleReady = SUCCEEDED(OleInitialize(nullptr));
  if (!oleReady) return false;
  IRichEditOle* richOle = nullptr;
  // Zero or a null interface means the window cannot give an OLE interface, so no picture goes in.
  if (!SendMessageA(display, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&richOle)) || !richOle) return false;
  BitmapData data(bitmap);
  FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  IOleClientSite* site = nullptr;
  ILockBytes* bytes = nullptr;
  IStorage* storage = nullptr;
  IOleObject* object = nullptr;
  bool inserted = false;
  // Each step runs only if the one before it succeeded. The steps are: the display's client site,
  // an in-memory byte buffer that frees its global memory on release, a compound storage on that
  // buffer, and then a static object that copies its picture from data.
  if (SUCCEEDED(richOle->GetClientSite(&site)) && SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) &&
      SUCCEEDED(StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                             &storage)) &&
      SUCCEEDED(OleCreateStaticFromData(&data, IID_IOleObject, OLERENDER_FORMAT, &format, site, storage,
                                        reinterpret_cast<void**>(&object)))) {
    OleSetContainedObject(object, TRUE);
    REOBJECT entry{};
    entry.cbStruct = sizeof entry;
    object->GetUserClassID(&entry.clsid);
    entry.cp = REO_CP_SELECTION;
    entry.dvaspect = DVASPECT_CONTENT;
    entry.poleobj = object;
    entry.pstg = storage;
    entry.polesite = site;
    entry.dwFlags = REO_BELOWBASELINE;
    inserted = SUCCEEDED(richOle->InsertObject(&entry));
  }
  // The local references are dropped whether or not the insert succeeded.
  ReleaseIf(object);
  ReleaseIf(storage);
  ReleaseIf(bytes);
  ReleaseIf(site);
  richOle->Release();
  return inserted;
}

// With the tried flags, a missing file costs one load attempt. The mutex serialises the first load
// and the reads of both arrays.
HBITMAP SmileyPicture(int index) {
  static std::mutex lock;
  static std::array<HBITMAP, 16> bitmaps{};
  static std::array<bool, 16> tried{};
  if (index < 0 || index >= 16) return nullptr;
  std::lock_guard<std::mutex> hold(lock);
  if (!tried[index]) {
    tried[index] = true;
    char path[32];
    // The formatted path is 15 characters, well within the 32-byte buffer.
    wsprintfA(path, ".\\smileys\\%c.bmp", kSmileyFileLetters[index]);
    // A failed load leaves nullptr, and it stays cached because tried is already set.
    bitmaps[index] = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }
  return bitmaps[index];
}

void EnableSmileyPictures() {
  // The writer offers a smiley only when its bitmap loads, and the first ask triggers that load.
  ProgramSmileyPictures().SetLoader([](int index) { return SmileyPicture(index) != nullptr; });
}

// An empty loader turns the pictures off in the writer.
void DisableSmileyPictures() { ProgramSmileyPictures().SetLoader({}); }
