// Secrets (the descrambled proxy login and password, the profile's passwords) are wiped as soon
// as they are no longer needed, so that a memory dump or a heap block handed out again later does
// not carry them.
#pragma once

#include <string>

namespace zv {

// Zeroes the text's whole storage (its capacity, not only its length) in a way the compiler
// cannot leave out, then empties it.
void WipeText(std::string& text) noexcept;
void WipeText(std::wstring& text) noexcept;

// Wipes a text when it goes out of scope, however the scope is left.
template <class Text>
class WipeOnExit {
 public:
  explicit WipeOnExit(Text& text) : text_(text) {}
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;
  ~WipeOnExit() { WipeText(text_); }

 private:
  Text& text_;
};

}  // namespace zv
