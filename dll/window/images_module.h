// TImagesModule: the spot window's image list. It holds the one picture the window uses, the sort
// marker of the grid's titles: a blue triangle pointing down, 16 x 16 at 96 DPI (drawn afresh at
// 16 x DPI/96 for another DPI, not stretched), 32-bit colour with a mask. Created and freed with
// the spot window.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace zv {

class TImagesModule {
 public:
  static constexpr int kSortMarker = 0;  // index of the marker in ImageList1
  static constexpr int kDesignImageSize = 16;

  // The images for windows shown at `dpi`. Throws std::runtime_error when the image list cannot
  // be made.
  explicit TImagesModule(UINT dpi);
  ~TImagesModule();
  TImagesModule(const TImagesModule&) = delete;
  TImagesModule& operator=(const TImagesModule&) = delete;

  HIMAGELIST ImageList1() const { return list_; }
  // Width and height of every image, in pixels.
  int ImageSize() const { return size_; }

 private:
  HIMAGELIST list_ = nullptr;
  int size_ = kDesignImageSize;
};

}  // namespace zv
