// TMainForm: the spot window. A borderless child window of a class of its own (W API), made as
// a child of the host's application window and moved into a host panel by ShowPanel.
//
// The operations the plug-in's entry points dispatch are member functions here; the grid, the
// feed, posting and placement fill them in later. Until then they do nothing.
#pragma once

#include <windows.h>

#include <string>

namespace zv {

class TMainForm {
 public:
  // Creates the window (hidden) as a child of `parent`. Throws std::runtime_error when the
  // window cannot be made.
  explicit TMainForm(HWND parent);
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;
  // Destroys the window; run Hide() first so the hide handling runs where errors may pass.
  ~TMainForm();

  HWND Handle() const { return handle_; }
  bool Visible() const;
  // Shows the window; FormShow runs when it was hidden.
  void Show();
  // Hides the window; FormHide runs when it was shown.
  void Hide();
  void SetParentWindow(HWND parent);
  void SetBounds(int left, int top, int width, int height);

  // Show and hide handling: host font and proxy, grid layout, spot table.
  void FormShow();
  void FormHide();
  // (1, 26): the host's font for the grid and the host's proxy for the HTTP client.
  void ApplyHostSettings();
  // (4, 25) and (4, 26): the spot feed.
  void StartFeed();
  void StopFeed();
  bool FeedRunning() const;
  // The HTTP data module's status text ("Online" or the failure text).
  std::string StatusText() const;
  // (1, 36): hands the spot table and the grid to the host when `panel` is the active one.
  void ActivatePanel(HWND panel);
  // (1, 42): posts the spot the host composed.
  void PostSpot();
  // (1, 43): empties the spot table, keeping the sort field.
  void RecreateTable();
  // (1, 41)
  void RepaintGrid();
  // TambRelease: writes the window placement.
  void SavePlacement();

  // Registered window class; unregistered when the module unloads.
  static void UnregisterWindowClass();

 private:
  // The one place that makes the window (to be taken over by the persistent window base).
  static HWND CreateWindowHandle(TMainForm* self, HWND parent);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND handle_ = nullptr;
};

}  // namespace zv
