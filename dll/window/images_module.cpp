#include "images_module.h"

#include <cstdint>
#include <stdexcept>

namespace zv {

namespace {

constexpr COLORREF kMarkerBlue = RGB(0, 0, 255);

// Whether pixel (x, y) of the 16 x 16 cell lies in the marker: a triangle pointing down, 9 pixels
// wide at row 5 and narrowing by one pixel each side per row to its point at row 9.
bool InMarker(int x, int y) {
  if (y < 5 || y > 9) return false;
  const int half = 9 - y;  // 4 at the top row, 0 at the point
  return x >= 7 - half && x <= 7 + half;
}

// A 32-bit top-down bitmap of the marker: blue where it is drawn, transparent elsewhere.
HBITMAP MarkerBitmap(bool mask) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = TImagesModule::kImageSize;
  info.bmiHeader.biHeight = -TImagesModule::kImageSize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < TImagesModule::kImageSize; ++y)
    for (int x = 0; x < TImagesModule::kImageSize; ++x) {
      const bool in = InMarker(x, y);
      std::uint32_t& p = pixels[y * TImagesModule::kImageSize + x];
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

TImagesModule::TImagesModule() {
  list_ = ImageList_Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 1, 0);
  if (!list_) throw std::runtime_error("zedeveze: the image list could not be made");
  HBITMAP image = MarkerBitmap(false);
  HBITMAP mask = MarkerBitmap(true);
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
