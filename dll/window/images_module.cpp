#include "images_module.h"

#include <cstdint>
#include <stdexcept>

#include "window_dpi.h"

namespace zv {

namespace {

constexpr COLORREF kMarkerBlue = RGB(0, 0, 255);

// The marker's shape at 96 DPI in its 16 x 16 cell: a triangle pointing down, 9 pixels wide at
// row 5 (columns 3 to 11) and narrowing by one pixel each side per row to its point at row 9,
// column 7. At another DPI each of these measures is scaled and the rows between narrow evenly.
struct MarkerShape {
  int top, bottom, centre, topHalf;

  explicit MarkerShape(UINT dpi)
      : top(ScaleToDpi(5, dpi)), bottom(ScaleToDpi(9, dpi)), centre(ScaleToDpi(7, dpi)), topHalf(ScaleToDpi(4, dpi)) {}

  bool Contains(int x, int y) const {
    if (y < top || y > bottom) return false;
    const int half = bottom > top ? MulDiv(topHalf, bottom - y, bottom - top) : topHalf;
    return x >= centre - half && x <= centre + half;
  }
};

// A 32-bit top-down bitmap of the marker in a square of `size`: blue where it is drawn,
// transparent elsewhere.
HBITMAP MarkerBitmap(const MarkerShape& shape, int size, bool mask) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool in = shape.Contains(x, y);
      std::uint32_t& p = pixels[y * size + x];
      if (mask)
        p = in ? 0x00000000 : 0x00FFFFFF;  // black where drawn, white where transparent
      else  // DIB pixels are 0xAARRGGBB
        p = in ? 0xFF000000 | GetRValue(kMarkerBlue) << 16 | GetGValue(kMarkerBlue) << 8 | GetBValue(kMarkerBlue)
               : 0x00000000;
    }
  GdiFlush();
  return bitmap;
}

}  // namespace

TImagesModule::TImagesModule(UINT dpi) : size_(ScaleToDpi(kDesignImageSize, dpi)) {
  list_ = ImageList_Create(size_, size_, ILC_COLOR32 | ILC_MASK, 1, 0);
  if (!list_) throw std::runtime_error("zedeveze: the image list could not be made");
  const MarkerShape shape(dpi);
  HBITMAP image = MarkerBitmap(shape, size_, false);
  HBITMAP mask = MarkerBitmap(shape, size_, true);
  const int index = image && mask ? ImageList_Add(list_, image, mask) : -1;
  if (image) DeleteObject(image);
  if (mask) DeleteObject(mask);
  if (index != kSortMarker) {
    ImageList_Destroy(list_);
    throw std::runtime_error("zedeveze: the sort marker could not be made");
  }
}

TImagesModule::~TImagesModule() { ImageList_Destroy(list_); }

}  // namespace zv
