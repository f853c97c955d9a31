// TKivForm: base of windows that remember their placement and their underscore properties in an
// XML settings file, snap to other windows of the kind while moved, tell the application's main
// window when they close, and announce when they are shown or hidden.
//
// Use: derive, override FormCreate to set PlacementFileName (and the flags), override
// ListProperties (calling the base first) to add "_" properties, override WndProc and chain to
// TKivForm::WndProc for unhandled messages; then call Create.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/persist/placement.h"
#include "core/persist/property.h"
#include "core/persist/settings_document.h"

namespace zv {

// Sent synchronously to the application's main window when a form closes: first parameter the
// address of kFormClosedText, second the closing form's window handle.
constexpr UINT WM_FORM_CLOSED = 2348;
extern const char kFormClosedText[];  // "{51D535AA-7381-439F-94C6-245C770E2E20}"
// Window property set to 1 on every window of the kind; snapping looks for it.
extern const wchar_t kFormMarker[];   // "{C6CA4384-D3FB-4E41-BA2C-DFF64D0A0ED4}"

class TKivForm : public PublishedObject {
 public:
  TKivForm();
  ~TKivForm() override;  // destroys the window when it still exists
  TKivForm(const TKivForm&) = delete;
  TKivForm& operator=(const TKivForm&) = delete;

  // Creates the window (class registered by the base), sets the marker, calls FormCreate, then
  // the creation step: PlacementEnabled, the composed file name unless UseExactFileName, and
  // LoadPlacement. `left`/`top` are relative to the parent for a child window. False when the
  // window could not be created.
  bool Create(HWND parent, DWORD style, DWORD exStyle, int left, int top, int width, int height);
  HWND Handle() const { return hwnd_; }

  // Placement file and what the base does with it.
  std::string PlacementFileName;  // code page 1251; a folder until the creation step unless exact
  bool PlacementEnabled = false;
  bool UseExactFileName = false;
  bool SkipSaveOnClose = false;
  bool ReleaseOnClose = true;
  std::function<void(TKivForm& sender, bool visible)> OnVisibleChange;

  // Form attributes the base reads.
  std::string Name = "KivForm";  // lower-cased into the composed placement file name
  int BorderStyle = 2;            // 0 none, 1 single, 2 sizeable, 3 dialog, 4 tool, 5 sizeable tool
  bool ScreenSnap = false;
  int SnapBuffer = 10;
  int32_t Tag = 0;
  bool Modal = false;  // set while the form is shown modally: its close notifies nobody

  // Alpha blending: the value applies to the window only while AlphaBlend is on.
  bool AlphaBlend() const { return alphaBlend_; }
  void SetAlphaBlend(bool on);
  uint8_t BlendValue() const { return blendValue_; }
  void SetBlendValue(uint8_t value);

  // Position and size in pixels (relative to the parent for a child window), window state
  // 0 normal, 1 minimised, 2 maximised. Set on a hidden window, the state applies when shown.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  int WindowState() const;
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetWindowState(int state);

  // Reads the placement file and applies it; a file it fails to read is deleted.
  void LoadPlacement();
  // Writes the placement file (when its folder exists), replacing it whole; a failed write
  // leaves the previous file as it was.
  void SavePlacement();
  // The close handling (also what WM_CLOSE does).
  void Close();
  virtual void DoVisibleChange(bool visible);

  // The published properties: _BlendValue here; a subclass adds its own after calling this.
  void ListProperties(PropertyList& out) override;

  // The application's main window for WM_FORM_CLOSED; null (the default) sends nothing.
  static void SetMainWindowSource(std::function<HWND()> source);
  // The running program's executable file name (for the composed placement file name); by
  // default from GetModuleFileName of the process.
  static void SetExeFileNameSource(std::function<std::string()> source);
  // Where placement files are read and written (tests give their own).
  static void SetStorage(SettingsStorage* storage);
  // Unregisters the window classes of this module that no window uses any more. Forms do it
  // when they destroy their window; call it at module unload for windows destroyed otherwise
  // (with their parent, for instance).
  static void UnregisterUnusedClasses();

  // Module unload on a thread that does not own the window (a host that unloads the module from
  // another thread; network workers hand their last reference to the user-interface thread).
  // Nothing of the window may run once the code is gone, and the window's objects belong to its
  // own thread, so: every window procedure of this module (the window's and its children's)
  // becomes DefWindowProc, the owner thread is let finish a call of the procedure under way
  // (bounded wait), and the window is closed by a posted WM_CLOSE, which DefWindowProc turns
  // into its destruction on its own thread. True when that was done: the caller must then let
  // the object leak (destroying it here would touch the window and the host from the wrong
  // thread). False, doing nothing, when the window is gone or belongs to the calling thread.
  bool AbandonToOwnerThread() noexcept;

  // Held for the length of a call of any other window procedure of this module (a subclassed
  // control's): a UiPresence, so the unload waits for it as for the form's own procedure.
  class ProcedureCall {
   public:
    ProcedureCall() noexcept;
    ~ProcedureCall();
    ProcedureCall(const ProcedureCall&) = delete;
    ProcedureCall& operator=(const ProcedureCall&) = delete;
  };
  // Whether the windows were abandoned to their thread: a procedure then only hands messages on.
  static bool Abandoned() noexcept;

 protected:
  // The creation handler: runs inside Create before the base examines the placement fields.
  virtual void FormCreate() {}
  // The framework's close event, before the close handling.
  virtual void FormClose() {}
  // Called once the window of a released form has been destroyed.
  virtual void Released() {}
  // Chain here for every message not handled.
  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The registered window class name; a subclass may give its own.
  virtual const wchar_t* ClassName() const { return L"ZedevezeKivForm"; }

 private:
  friend class KivFormAccess;
  static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static bool ReplaceStaleClass(const wchar_t* name, HINSTANCE instance);
  void CreationStep();
  void HandlePositionChanging(WINDOWPOS& pos);
  void SnapToMarkedWindows(WINDOWPOS& pos);
  void ApplyBlend();
  RECT RectInParent() const;

  HWND hwnd_ = nullptr;
  std::wstring className_;
  bool released_ = false;        // closed and released: the window goes with the next message
  bool layeredByBlend_ = false;  // WS_EX_LAYERED was added for the blending
  bool alphaBlend_ = false;
  uint8_t blendValue_ = 255;
  int pendingState_ = -1;  // state set while hidden, applied when shown
};

}  // namespace zv
