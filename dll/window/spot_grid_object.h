// The grid as the host receives it (SetActiveGrid, ActivateSpot): the grid object of the binary
// contract. For now a plain child window that fills the spot window and repaints when the table
// changes; the spot grid view takes its place. User-interface thread only.
#pragma once

#include <windows.h>

#include "contract/host_api.h"

namespace zv {

class SpotGridObject : public SpotGridImpl<SpotGridObject> {
 public:
  // Creates the child window of `parent`, filling it. `dataSet` is the spot table's host object.
  // Throws std::runtime_error when the window cannot be made.
  SpotGridObject(HWND parent, void* dataSet);
  SpotGridObject(const SpotGridObject&) = delete;
  SpotGridObject& operator=(const SpotGridObject&) = delete;
  ~SpotGridObject();

  void* HostObject() { return static_cast<SpotGridApi*>(this); }

  HWND GetHandle() { return window_; }
  void* GetDataSet() { return dataSet_; }

  // The parent's client area changed.
  void FitToParent();
  // The table was rebuilt: the grid shows its rows again (the last finishing step of a refresh).
  void UpdateRowCount();
  void Repaint();

 private:
  HWND window_ = nullptr;
  void* dataSet_;
};

}  // namespace zv
