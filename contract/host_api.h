// The binary contract between the host and the plug-in: host interfaces, the host's
// user-interface framework objects, and the two objects the plug-in hands to the host.
//
// Calling convention of every interface method (slots from 3 on for counted interfaces, every
// slot of a framework object): the host's register convention. The object pointer and the first
// two integer or pointer arguments travel in EAX, EDX, ECX; the rest are pushed left to right
// (the last argument lies nearest the return address) and the callee pops them. GCC's
// regparm(3)+stdcall pushes right to left, so the raw declarations (Raw*) list the stack
// arguments in reverse; each such place is marked "stack, reversed". Nothing outside this header
// sees the reversal:
//   - callers use the natural-order inline wrappers (same name without "Raw");
//   - implementers derive from the CRTP adapter (...Impl<Derived>) and define the natural-order
//     methods with the argument types the adapter passes (host strings as char*, output strings
//     as char**, booleans as bool).
// Booleans are one byte in a 32-bit slot: raw declarations carry them as uint8_t and results are
// read from AL only. Slots 0 to 2 of counted interfaces are IUnknown's, __stdcall.
// No interface has a virtual destructor (it would add vtable slots).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "host_records.h"
#include "host_string.h"

#define ZV_REGCALL __attribute__((regparm(3), stdcall))

// Inside a CRTP adapter: forwards to Derived's method of the same name, and refuses to compile
// when Derived does not define it (the call would otherwise land on the wrapper and recurse).
#define ZV_FORWARD(Iface, Method)                                                                  \
  static_assert(!std::is_same<decltype(&Derived::Method), decltype(&Iface::Method)>::value,       \
                #Iface " implementer must define " #Method);                                       \
  [[maybe_unused]] const auto zvCallScope = ::zv::ForwardScope<Derived>::Enter();                 \
  return static_cast<Derived*>(this)->Method

namespace zv {

// An implementer may name a type CallScope: the forwarding makes one for the length of every call,
// and so does every adapter that rearranges its arguments (the stand-in host times the calls it
// answers this way). Nothing otherwise.
template <class D, class = void>
struct ForwardScope {
  struct None {};
  static None Enter() { return None{}; }
};
template <class D>
struct ForwardScope<D, std::void_t<typename D::CallScope>> {
  static typename D::CallScope Enter() { return typename D::CallScope(); }
};

using HostBool = uint8_t;  // one byte, in a 32-bit slot
inline HostBool ToHostBool(bool b) { return b ? 1 : 0; }

// ---------------------------------------------------------------------------------------------
// Counted interfaces: IUnknown's three slots, __stdcall.

struct IHostUnknown {
  virtual HRESULT __stdcall QueryInterface(const IID* iid, void** object) = 0;
  virtual ULONG __stdcall AddRef() = 0;
  virtual ULONG __stdcall Release() = 0;

 protected:
  ~IHostUnknown() = default;
};

// Holds one counted reference for the life of a scope.
template <class I>
class HostRef {
 public:
  explicit HostRef(I* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  HostRef(const HostRef&) = delete;
  HostRef& operator=(const HostRef&) = delete;
  ~HostRef() {
    if (p_) p_->Release();
  }
  I* operator->() const { return p_; }
  I* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  I* p_;
};

// ---------------------------------------------------------------------------------------------
// Framework objects of the host's user interface (uncounted, slots from 0).

struct HostCtl {
  virtual HWND ZV_REGCALL RawGetHandle() = 0;           // 0: creates the window if needed
  virtual int32_t ZV_REGCALL RawGetWidth() = 0;         // 1
  virtual int32_t ZV_REGCALL RawGetHeight() = 0;        // 2
  virtual void ZV_REGCALL RawSetText(char* text) = 0;   // 3

  HWND GetHandle() { return RawGetHandle(); }
  int32_t GetWidth() { return RawGetWidth(); }
  int32_t GetHeight() { return RawGetHeight(); }
  void SetText(HostStrArg text) { RawSetText(text.get()); }

 protected:
  ~HostCtl() = default;
};

struct HostStrings {
  virtual void ZV_REGCALL RawSetText(char* text) = 0;  // 0: replaces the whole text

  void SetText(HostStrArg text) { RawSetText(text.get()); }

 protected:
  ~HostStrings() = default;
};

struct HostDataSet {
  virtual HostBool ZV_REGCALL RawIsActive() = 0;    // 0
  virtual void ZV_REGCALL RawDisableControls() = 0;  // 1: nesting counter
  virtual void ZV_REGCALL RawEnableControls() = 0;   // 2

  bool IsActive() { return RawIsActive() != 0; }
  void DisableControls() { RawDisableControls(); }
  void EnableControls() { RawEnableControls(); }

 protected:
  ~HostDataSet() = default;
};

// The plug-in's spot table as the host sees it (SetActiveDataSet), valid while the spot window
// exists. FilterFn is asked for each row with that row current.
using SpotFilterFn = HostBool(ZV_REGCALL*)(void* context, void* table);

struct SpotTableApi : HostDataSet {
  virtual int32_t ZV_REGCALL RawRecordCount() = 0;                      // 3: rows passing the filter
  virtual void ZV_REGCALL RawFirst() = 0;                                // 4
  virtual HostBool ZV_REGCALL RawNext() = 0;                             // 5: false past the last row
  virtual void ZV_REGCALL RawFieldText(char* name, char** text) = 0;    // 6: current row, display text
  virtual void ZV_REGCALL RawSetFilter(SpotFilterFn fn, void* context) = 0;  // 7: null fn removes it

  int32_t RecordCount() { return RawRecordCount(); }
  void First() { RawFirst(); }
  bool Next() { return RawNext() != 0; }
  void FieldText(HostStrArg name, HostString& text) { RawFieldText(name.get(), text.Out()); }
  void SetFilter(SpotFilterFn fn, void* context) { RawSetFilter(fn, context); }

 protected:
  ~SpotTableApi() = default;
};

// The plug-in's grid as the host sees it (SetActiveGrid, ActivateSpot).
struct SpotGridApi {
  virtual HWND ZV_REGCALL RawGetHandle() = 0;    // 0
  virtual void* ZV_REGCALL RawGetDataSet() = 0;  // 1: the spot table, current row = grid's

  HWND GetHandle() { return RawGetHandle(); }
  void* GetDataSet() { return RawGetDataSet(); }

 protected:
  ~SpotGridApi() = default;
};

// ---------------------------------------------------------------------------------------------
// Host interfaces

struct IHostApplication : IHostUnknown {
  virtual void ZV_REGCALL RawGetDataPath(char** path) = 0;              // 3
  virtual int32_t ZV_REGCALL RawGetFontColor() = 0;                     // 4
  virtual void ZV_REGCALL RawGetFontName(char** name) = 0;              // 5
  virtual int32_t ZV_REGCALL RawGetFontSize() = 0;                      // 6
  virtual uint8_t ZV_REGCALL RawGetFontStyle() = 0;                     // 7: bold, italic, underline, strike-out
  virtual void ZV_REGCALL RawGetProxyHost(char** host) = 0;             // 8
  virtual int32_t ZV_REGCALL RawGetProxyPort() = 0;                     // 9
  virtual void ZV_REGCALL RawGetProxyLogin(char** login) = 0;           // 10: scrambled
  virtual void ZV_REGCALL RawGetProxyPassword(char** password) = 0;     // 11: scrambled
  virtual HostBool ZV_REGCALL RawGetProxyEnabled() = 0;                 // 12
  virtual HostBool ZV_REGCALL RawGetProxyBasicAuthentication() = 0;     // 13
  virtual void ZV_REGCALL RawGetOperatorCallsign(char** callsign) = 0;  // 14
  virtual int32_t ZV_REGCALL RawGetCurrentLogId() = 0;                  // 15
  virtual HostBool ZV_REGCALL RawIsBusy() = 0;                          // 16

  void GetDataPath(HostString& path) { RawGetDataPath(path.Out()); }
  int32_t GetFontColor() { return RawGetFontColor(); }
  void GetFontName(HostString& name) { RawGetFontName(name.Out()); }
  int32_t GetFontSize() { return RawGetFontSize(); }
  uint8_t GetFontStyle() { return RawGetFontStyle(); }
  void GetProxyHost(HostString& host) { RawGetProxyHost(host.Out()); }
  int32_t GetProxyPort() { return RawGetProxyPort(); }
  void GetProxyLogin(HostString& login) { RawGetProxyLogin(login.Out()); }
  void GetProxyPassword(HostString& password) { RawGetProxyPassword(password.Out()); }
  bool GetProxyEnabled() { return RawGetProxyEnabled() != 0; }
  bool GetProxyBasicAuthentication() { return RawGetProxyBasicAuthentication() != 0; }
  void GetOperatorCallsign(HostString& callsign) { RawGetOperatorCallsign(callsign.Out()); }
  int32_t GetCurrentLogId() { return RawGetCurrentLogId(); }
  bool IsBusy() { return RawIsBusy() != 0; }

 protected:
  ~IHostApplication() = default;
};

struct IHostReference : IHostUnknown {
  virtual HostBool ZV_REGCALL RawGetModeAndBand(int32_t kHz, char** mode,
                                                /* stack: */ char** band) = 0;  // 3
  virtual void ZV_REGCALL RawLookupCallsign(char* callsign, HostBool* found,
                                            /* stack, reversed: */ TCallsignInfo* info,
                                            int32_t zero) = 0;  // 4

  bool GetModeAndBand(int32_t kHz, HostString& mode, HostString& band) {
    return RawGetModeAndBand(kHz, mode.Out(), band.Out()) != 0;
  }
  // Empties the record's strings first; the caller releases them after use (ClearStrings).
  void LookupCallsign(HostStrArg callsign, bool& found, TCallsignInfo& info) {
    info.ClearStrings();
    HostBool f = 0;
    RawLookupCallsign(callsign.get(), &f, &info, 0);
    found = f != 0;
  }

 protected:
  ~IHostReference() = default;
};

struct IHostLog : IHostUnknown {
  virtual void ZV_REGCALL RawGetWorkedStatus(char* continent, char* dxcc,
                                             /* stack, reversed: */ HostBool* dxccWorked,
                                             HostBool* continentWorked, int32_t logId) = 0;  // 3

  // Presets both flags to false.
  void GetWorkedStatus(HostStrArg continent, HostStrArg dxcc, int32_t logId, bool& continentWorked,
                       bool& dxccWorked) {
    HostBool c = 0, d = 0;
    RawGetWorkedStatus(continent.get(), dxcc.get(), &d, &c, logId);
    continentWorked = c != 0;
    dxccWorked = d != 0;
  }

 protected:
  ~IHostLog() = default;
};

struct IHostMainWindow : IHostUnknown {
  virtual void* ZV_REGCALL RawGetApplication() = 0;  // 3: uncounted

  void* GetApplication() { return RawGetApplication(); }

 protected:
  ~IHostMainWindow() = default;
};

struct IHostPanels : IHostUnknown {
  virtual HostCtl* ZV_REGCALL RawGetMainForm() = 0;                       // 3
  virtual HWND ZV_REGCALL RawCreatePanel(char* caption, int32_t kind) = 0;  // 4
  virtual void ZV_REGCALL RawDestroyPanel(HWND panel) = 0;                // 5
  virtual HostCtl* ZV_REGCALL RawGetActivePanel() = 0;                    // 6
  virtual void ZV_REGCALL RawUpdatePanels(int32_t zero) = 0;              // 7
  virtual HostCtl* ZV_REGCALL RawGetPanelControl(HWND panel) = 0;         // 8
  virtual void ZV_REGCALL RawSetActiveDataSet(void* table) = 0;           // 9
  virtual void ZV_REGCALL RawSetActiveGrid(void* grid) = 0;               // 10
  virtual HostStrings* ZV_REGCALL RawGetServiceLabel() = 0;               // 11
  virtual void ZV_REGCALL RawSetServiceParam(int32_t zero) = 0;           // 12
  virtual void ZV_REGCALL RawGetSpotCommand(char** command) = 0;          // 13
  virtual void ZV_REGCALL RawActivateSpot(void* grid) = 0;                // 14
  virtual void ZV_REGCALL RawShowSpotMenu() = 0;                          // 15
  virtual void ZV_REGCALL RawSetStatusText(char* text, int32_t zero) = 0;  // 16
  virtual void ZV_REGCALL RawSetOnline(HostBool online) = 0;              // 17
  virtual void ZV_REGCALL RawEndSpotUpdate() = 0;                         // 18
  virtual HostBool ZV_REGCALL RawIsBandShown(char* band) = 0;             // 19
  virtual void ZV_REGCALL RawRefreshView() = 0;                           // 20
  virtual int32_t ZV_REGCALL RawGetSelectedRowColor() = 0;                // 21: COLORREF
  virtual int32_t ZV_REGCALL RawGetDistanceColor() = 0;                   // 22: COLORREF
  virtual int32_t ZV_REGCALL RawGetDistanceThreshold() = 0;               // 23
  virtual HostBool ZV_REGCALL RawGetDistanceHighlight() = 0;              // 24

  HostCtl* GetMainForm() { return RawGetMainForm(); }
  HWND CreatePanel(HostStrArg caption, int32_t kind) { return RawCreatePanel(caption.get(), kind); }
  void DestroyPanel(HWND panel) { RawDestroyPanel(panel); }
  HostCtl* GetActivePanel() { return RawGetActivePanel(); }
  void UpdatePanels(int32_t zero) { RawUpdatePanels(zero); }
  HostCtl* GetPanelControl(HWND panel) { return RawGetPanelControl(panel); }
  void SetActiveDataSet(void* table) { RawSetActiveDataSet(table); }
  void SetActiveGrid(void* grid) { RawSetActiveGrid(grid); }
  HostStrings* GetServiceLabel() { return RawGetServiceLabel(); }
  void SetServiceParam(int32_t zero) { RawSetServiceParam(zero); }
  void GetSpotCommand(HostString& command) { RawGetSpotCommand(command.Out()); }
  void ActivateSpot(void* grid) { RawActivateSpot(grid); }
  void ShowSpotMenu() { RawShowSpotMenu(); }
  void SetStatusText(HostStrArg text, int32_t zero) { RawSetStatusText(text.get(), zero); }
  void SetOnline(bool online) { RawSetOnline(ToHostBool(online)); }
  void EndSpotUpdate() { RawEndSpotUpdate(); }
  bool IsBandShown(HostStrArg band) { return RawIsBandShown(band.get()) != 0; }
  void RefreshView() { RawRefreshView(); }
  int32_t GetSelectedRowColor() { return RawGetSelectedRowColor(); }
  int32_t GetDistanceColor() { return RawGetDistanceColor(); }
  int32_t GetDistanceThreshold() { return RawGetDistanceThreshold(); }
  bool GetDistanceHighlight() { return RawGetDistanceHighlight() != 0; }

 protected:
  ~IHostPanels() = default;
};

struct IHostAlerts : IHostUnknown {
  virtual void ZV_REGCALL RawNewSpot(char* frequency, char* band,
                                     /* stack, reversed: */ int32_t zero, HostBool newCont,
                                     HostBool newDxcc, char* utc, char* comment, char* country,
                                     char* callsign, char* mode, char* id) = 0;  // 3

  void NewSpot(HostStrArg frequency, HostStrArg band, HostStrArg id, HostStrArg mode,
               HostStrArg callsign, HostStrArg country, HostStrArg comment, HostStrArg utc,
               bool newDxcc, bool newCont, int32_t zero) {
    RawNewSpot(frequency.get(), band.get(), zero, ToHostBool(newCont), ToHostBool(newDxcc),
               utc.get(), comment.get(), country.get(), callsign.get(), mode.get(), id.get());
  }

 protected:
  ~IHostAlerts() = default;
};

struct IHostBandMap : IHostUnknown {
  virtual HostCtl* ZV_REGCALL RawGetAzimuthControl() = 0;  // 3
  virtual void ZV_REGCALL RawAddSpot(char* id, char* mode,
                                     /* stack, reversed: */ int32_t azimuth, int32_t distance,
                                     char* continent, char* dxcc, char* callsign) = 0;  // 4
  virtual HostDataSet* ZV_REGCALL RawGetDataSet() = 0;  // 5
  virtual HostBool ZV_REGCALL RawIsLocked() = 0;        // 6

  HostCtl* GetAzimuthControl() { return RawGetAzimuthControl(); }
  void AddSpot(HostStrArg id, HostStrArg mode, HostStrArg callsign, HostStrArg dxcc,
               HostStrArg continent, int32_t distance, int32_t azimuth) {
    RawAddSpot(id.get(), mode.get(), azimuth, distance, continent.get(), dxcc.get(), callsign.get());
  }
  HostDataSet* GetDataSet() { return RawGetDataSet(); }
  bool IsLocked() { return RawIsLocked() != 0; }

 protected:
  ~IHostBandMap() = default;
};

// ---------------------------------------------------------------------------------------------
// CRTP adapters for implementers. Derived defines the natural-order methods:
//   input strings arrive as char* (host strings; HostStrView reads them), output strings as
//   char** (HostStrStore fills them), booleans as bool, output booleans as bool&.
// Counted interfaces leave QueryInterface/AddRef/Release to Derived. Methods whose arguments the
// adapter rearranges: LookupCallsign(char* callsign, bool& found, int32_t zero, TCallsignInfo*),
// GetWorkedStatus(char* continent, char* dxcc, int32_t logId, bool& continentWorked,
// bool& dxccWorked), NewSpot(8 x char*, bool newDxcc, bool newCont, int32_t zero),
// AddSpot(5 x char*, int32_t distance, int32_t azimuth), all in the order of the contract.

template <class Derived>
struct HostCtlImpl : HostCtl {
  HWND ZV_REGCALL RawGetHandle() override { ZV_FORWARD(HostCtl, GetHandle)(); }
  int32_t ZV_REGCALL RawGetWidth() override { ZV_FORWARD(HostCtl, GetWidth)(); }
  int32_t ZV_REGCALL RawGetHeight() override { ZV_FORWARD(HostCtl, GetHeight)(); }
  void ZV_REGCALL RawSetText(char* text) override { ZV_FORWARD(HostCtl, SetText)(text); }
};

template <class Derived>
struct HostStringsImpl : HostStrings {
  void ZV_REGCALL RawSetText(char* text) override { ZV_FORWARD(HostStrings, SetText)(text); }
};

template <class Derived, class Base = HostDataSet>
struct HostDataSetImpl : Base {
  HostBool ZV_REGCALL RawIsActive() override {
    ZV_FORWARD(HostDataSet, IsActive)() ? 1 : 0;
  }
  void ZV_REGCALL RawDisableControls() override { ZV_FORWARD(HostDataSet, DisableControls)(); }
  void ZV_REGCALL RawEnableControls() override { ZV_FORWARD(HostDataSet, EnableControls)(); }
};

template <class Derived>
struct SpotTableImpl : HostDataSetImpl<Derived, SpotTableApi> {
  int32_t ZV_REGCALL RawRecordCount() override { ZV_FORWARD(SpotTableApi, RecordCount)(); }
  void ZV_REGCALL RawFirst() override { ZV_FORWARD(SpotTableApi, First)(); }
  HostBool ZV_REGCALL RawNext() override { ZV_FORWARD(SpotTableApi, Next)() ? 1 : 0; }
  void ZV_REGCALL RawFieldText(char* name, char** text) override {
    ZV_FORWARD(SpotTableApi, FieldText)(name, text);
  }
  void ZV_REGCALL RawSetFilter(SpotFilterFn fn, void* context) override {
    ZV_FORWARD(SpotTableApi, SetFilter)(fn, context);
  }
};

template <class Derived>
struct SpotGridImpl : SpotGridApi {
  HWND ZV_REGCALL RawGetHandle() override { ZV_FORWARD(SpotGridApi, GetHandle)(); }
  void* ZV_REGCALL RawGetDataSet() override { ZV_FORWARD(SpotGridApi, GetDataSet)(); }
};

template <class Derived>
struct HostApplicationImpl : IHostApplication {
  void ZV_REGCALL RawGetDataPath(char** path) override { ZV_FORWARD(IHostApplication, GetDataPath)(path); }
  int32_t ZV_REGCALL RawGetFontColor() override { ZV_FORWARD(IHostApplication, GetFontColor)(); }
  void ZV_REGCALL RawGetFontName(char** name) override { ZV_FORWARD(IHostApplication, GetFontName)(name); }
  int32_t ZV_REGCALL RawGetFontSize() override { ZV_FORWARD(IHostApplication, GetFontSize)(); }
  uint8_t ZV_REGCALL RawGetFontStyle() override { ZV_FORWARD(IHostApplication, GetFontStyle)(); }
  void ZV_REGCALL RawGetProxyHost(char** host) override { ZV_FORWARD(IHostApplication, GetProxyHost)(host); }
  int32_t ZV_REGCALL RawGetProxyPort() override { ZV_FORWARD(IHostApplication, GetProxyPort)(); }
  void ZV_REGCALL RawGetProxyLogin(char** login) override { ZV_FORWARD(IHostApplication, GetProxyLogin)(login); }
  void ZV_REGCALL RawGetProxyPassword(char** password) override {
    ZV_FORWARD(IHostApplication, GetProxyPassword)(password);
  }
  HostBool ZV_REGCALL RawGetProxyEnabled() override { ZV_FORWARD(IHostApplication, GetProxyEnabled)() ? 1 : 0; }
  HostBool ZV_REGCALL RawGetProxyBasicAuthentication() override {
    ZV_FORWARD(IHostApplication, GetProxyBasicAuthentication)() ? 1 : 0;
  }
  void ZV_REGCALL RawGetOperatorCallsign(char** callsign) override {
    ZV_FORWARD(IHostApplication, GetOperatorCallsign)(callsign);
  }
  int32_t ZV_REGCALL RawGetCurrentLogId() override { ZV_FORWARD(IHostApplication, GetCurrentLogId)(); }
  HostBool ZV_REGCALL RawIsBusy() override { ZV_FORWARD(IHostApplication, IsBusy)() ? 1 : 0; }
};

template <class Derived>
struct HostReferenceImpl : IHostReference {
  HostBool ZV_REGCALL RawGetModeAndBand(int32_t kHz, char** mode, char** band) override {
    ZV_FORWARD(IHostReference, GetModeAndBand)(kHz, mode, band) ? 1 : 0;
  }
  void ZV_REGCALL RawLookupCallsign(char* callsign, HostBool* found, TCallsignInfo* info,
                                    int32_t zero) override {
    [[maybe_unused]] const auto zvCallScope = ForwardScope<Derived>::Enter();
    bool f = false;
    static_cast<Derived*>(this)->LookupCallsign(callsign, f, zero, info);
    *found = ToHostBool(f);
  }
};

template <class Derived>
struct HostLogImpl : IHostLog {
  void ZV_REGCALL RawGetWorkedStatus(char* continent, char* dxcc, HostBool* dxccWorked,
                                     HostBool* continentWorked, int32_t logId) override {
    [[maybe_unused]] const auto zvCallScope = ForwardScope<Derived>::Enter();
    bool c = *continentWorked != 0, d = *dxccWorked != 0;
    static_cast<Derived*>(this)->GetWorkedStatus(continent, dxcc, logId, c, d);
    *continentWorked = ToHostBool(c);
    *dxccWorked = ToHostBool(d);
  }
};

template <class Derived>
struct HostMainWindowImpl : IHostMainWindow {
  void* ZV_REGCALL RawGetApplication() override { ZV_FORWARD(IHostMainWindow, GetApplication)(); }
};

template <class Derived>
struct HostPanelsImpl : IHostPanels {
  HostCtl* ZV_REGCALL RawGetMainForm() override { ZV_FORWARD(IHostPanels, GetMainForm)(); }
  HWND ZV_REGCALL RawCreatePanel(char* caption, int32_t kind) override {
    ZV_FORWARD(IHostPanels, CreatePanel)(caption, kind);
  }
  void ZV_REGCALL RawDestroyPanel(HWND panel) override { ZV_FORWARD(IHostPanels, DestroyPanel)(panel); }
  HostCtl* ZV_REGCALL RawGetActivePanel() override { ZV_FORWARD(IHostPanels, GetActivePanel)(); }
  void ZV_REGCALL RawUpdatePanels(int32_t zero) override { ZV_FORWARD(IHostPanels, UpdatePanels)(zero); }
  HostCtl* ZV_REGCALL RawGetPanelControl(HWND panel) override {
    ZV_FORWARD(IHostPanels, GetPanelControl)(panel);
  }
  void ZV_REGCALL RawSetActiveDataSet(void* table) override { ZV_FORWARD(IHostPanels, SetActiveDataSet)(table); }
  void ZV_REGCALL RawSetActiveGrid(void* grid) override { ZV_FORWARD(IHostPanels, SetActiveGrid)(grid); }
  HostStrings* ZV_REGCALL RawGetServiceLabel() override { ZV_FORWARD(IHostPanels, GetServiceLabel)(); }
  void ZV_REGCALL RawSetServiceParam(int32_t zero) override { ZV_FORWARD(IHostPanels, SetServiceParam)(zero); }
  void ZV_REGCALL RawGetSpotCommand(char** command) override { ZV_FORWARD(IHostPanels, GetSpotCommand)(command); }
  void ZV_REGCALL RawActivateSpot(void* grid) override { ZV_FORWARD(IHostPanels, ActivateSpot)(grid); }
  void ZV_REGCALL RawShowSpotMenu() override { ZV_FORWARD(IHostPanels, ShowSpotMenu)(); }
  void ZV_REGCALL RawSetStatusText(char* text, int32_t zero) override {
    ZV_FORWARD(IHostPanels, SetStatusText)(text, zero);
  }
  void ZV_REGCALL RawSetOnline(HostBool online) override { ZV_FORWARD(IHostPanels, SetOnline)(online != 0); }
  void ZV_REGCALL RawEndSpotUpdate() override { ZV_FORWARD(IHostPanels, EndSpotUpdate)(); }
  HostBool ZV_REGCALL RawIsBandShown(char* band) override { ZV_FORWARD(IHostPanels, IsBandShown)(band) ? 1 : 0; }
  void ZV_REGCALL RawRefreshView() override { ZV_FORWARD(IHostPanels, RefreshView)(); }
  int32_t ZV_REGCALL RawGetSelectedRowColor() override { ZV_FORWARD(IHostPanels, GetSelectedRowColor)(); }
  int32_t ZV_REGCALL RawGetDistanceColor() override { ZV_FORWARD(IHostPanels, GetDistanceColor)(); }
  int32_t ZV_REGCALL RawGetDistanceThreshold() override { ZV_FORWARD(IHostPanels, GetDistanceThreshold)(); }
  HostBool ZV_REGCALL RawGetDistanceHighlight() override {
    ZV_FORWARD(IHostPanels, GetDistanceHighlight)() ? 1 : 0;
  }
};

template <class Derived>
struct HostAlertsImpl : IHostAlerts {
  void ZV_REGCALL RawNewSpot(char* frequency, char* band, int32_t zero, HostBool newCont,
                             HostBool newDxcc, char* utc, char* comment, char* country,
                             char* callsign, char* mode, char* id) override {
    [[maybe_unused]] const auto zvCallScope = ForwardScope<Derived>::Enter();
    static_cast<Derived*>(this)->NewSpot(frequency, band, id, mode, callsign, country, comment, utc,
                                         newDxcc != 0, newCont != 0, zero);
  }
};

template <class Derived>
struct HostBandMapImpl : IHostBandMap {
  HostCtl* ZV_REGCALL RawGetAzimuthControl() override { ZV_FORWARD(IHostBandMap, GetAzimuthControl)(); }
  void ZV_REGCALL RawAddSpot(char* id, char* mode, int32_t azimuth, int32_t distance, char* continent,
                             char* dxcc, char* callsign) override {
    [[maybe_unused]] const auto zvCallScope = ForwardScope<Derived>::Enter();
    static_cast<Derived*>(this)->AddSpot(id, mode, callsign, dxcc, continent, distance, azimuth);
  }
  HostDataSet* ZV_REGCALL RawGetDataSet() override { ZV_FORWARD(IHostBandMap, GetDataSet)(); }
  HostBool ZV_REGCALL RawIsLocked() override { ZV_FORWARD(IHostBandMap, IsLocked)() ? 1 : 0; }
};

}  // namespace zv
