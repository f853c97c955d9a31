/*
 * Overwrites a string's whole buffer with zeros, bytes past its length included, before emptying
 * it.
 */
#include "secret_text.h"

#include <windows.h>

namespace zv {

void WipeText(std::string& text) noexcept {
  SecureZeroMemory(&text[0], text.capacity());
  text.clear();
}

void WipeText(std::wstring& text) noexcept {
  SecureZeroMemory(&text[0], text.capacity() * sizeof(wchar_t));
  text.clear();
}

}  // namespace zv
