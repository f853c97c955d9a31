// TImagesModule: the spot window's image list. It holds the one picture the window uses, the sort
// marker of the grid's titles: a blue triangle pointing down, 16 x 16, 32-bit colour with a mask.
// Created and freed with the spot window.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace zv {

class TImagesModule {
 public:
  static constexpr int kSortMarker = 0;  // index of the marker in ImageList1
  static constexpr int kImageSize = 16;

  // Throws std::runtime_error when the image list cannot be made.
  TImagesModule();
  ~TImagesModule();
  TImagesModule(const TImagesModule&) = delete;
  TImagesModule& operator=(const TImagesModule&) = delete;

  HIMAGELIST ImageList1() const { return list_; }

 private:
  HIMAGELIST list_ = nullptr;
};

}  // namespace zv
