/*
 * Copies what a visible window shows on screen into a top-down 32-bit pixel buffer, lets callers
 * read pixels as COLORREF values, and writes the buffer out as PNG through WIC. The capture reads
 * from the screen DC, so anything lying over the window at that moment is copied too.
 */
#include "screen_capture.h"

#include <objbase.h>
#include <wincodec.h>

#include "host_text.h"

namespace hostkit {

namespace {

// Owns one COM interface pointer and releases it at scope end; operator& hands out the raw slot
// for the out-parameters of the creating calls.
template <class T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

// COM for the calling thread for the life of the object (nothing to undo when it was already on).
struct ComScope {
  // S_FALSE also counts as success and is balanced by CoUninitialize; a failure, such as an
  // apartment already set to another model, leaves nothing to undo.
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ~ComScope() {
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

}  // namespace

COLORREF ScreenImage::At(int x, int y) const {
  // Coordinates outside the image, or any read from an empty image, give black.
  if (x < 0 || y < 0 || x >= width || y >= height) return RGB(0, 0, 0);
  const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
  // Pixels are stored as 0x00RRGGBB and RGB rebuilds the channels, so 0x00102030 gives red 0x10,
  // green 0x20 and blue 0x30.
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

ScreenImage CaptureWindow(HWND window, bool clientOnly) {
  ScreenImage image;
  if (!IsWindow(window) || !IsWindowVisible(window)) return image;
  RECT r = {};
  if (clientOnly) {
    GetClientRect(window, &r);
    // Client coordinates are mapped to screen coordinates because the copy is taken from the
    // screen DC.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  } else {
    GetWindowRect(window, &r);
  }
  const int w = r.right - r.left, h = r.bottom - r.top;
  // A zero-sized window, like a hidden or destroyed one, yields an empty image.
  if (w <= 0 || h <= 0) return image;

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY)) {
      // Flushes batched GDI work, so the DIB bits hold the copied pixels before they are read.
      GdiFlush();
      const auto* src = static_cast<const uint32_t*>(bits);
      image.width = w;
      image.height = h;
      image.pixels.assign(src, src + static_cast<size_t>(w) * h);
      // The top byte is cleared, so pixels compare by colour alone.
      for (uint32_t& p : image.pixels) p &= 0x00FFFFFF;
    }
    // The old bitmap is selected back before the bitmap is deleted.
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return image;
}

bool SavePng(const ScreenImage& image, const std::string& path) {
  if (image.Empty()) return false;
  // Declared before every ComPtr, so COM is uninitialised only after all interfaces have been
  // released.
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&factory))))
    return false;
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(&stream))) return false;
  // The path is 1251 text and is widened for WIC.
  const std::wstring widePath = Cp1251ToWide(path);
  if (FAILED(stream->InitializeFromFilename(widePath.c_str(), GENERIC_WRITE))) return false;
  ComPtr<IWICBitmapEncoder> encoder;
  if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder))) return false;
  if (FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache))) return false;
  ComPtr<IWICBitmapFrameEncode> frame;
  if (FAILED(encoder->CreateNewFrame(&frame, nullptr))) return false;
  if (FAILED(frame->Initialize(nullptr))) return false;
  if (FAILED(frame->SetSize(image.width, image.height))) return false;
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
  // SetPixelFormat may substitute the nearest supported format; any substitute is rejected,
  // because the pixels are written as they are.
  if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat32bppBGR) return false;
  // Rows are packed at four bytes a pixel: a 100-pixel-wide image has a 400-byte stride and
  // 400×height bytes in all.
  const UINT stride = static_cast<UINT>(image.width) * 4;
  if (FAILED(frame->WritePixels(image.height, stride, stride * image.height,
                                reinterpret_cast<BYTE*>(const_cast<uint32_t*>(image.pixels.data())))))
    return false;
  // The frame is committed before the encoder, whose commit finishes the file.
  return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace hostkit
