// Host strings: the reference-counted 8-bit strings (code page 1251) that cross the boundary
// between the host and the plug-in, allocated through the memory manager both share (hostmm.dll).
//
// A host string is a pointer to its first character, or null for the empty string. In front of
// the characters lie a 32-bit reference count (offset -8) and a 32-bit length (offset -4); a zero
// byte follows the characters. A reference count of -1 marks a constant that is never freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

// hostmm.dll, bound at load (import library made from host/mm/hostmm.def).
extern "C" {
void* __stdcall MemGet(int32_t size);
int32_t __stdcall MemFree(void* block);
void* __stdcall MemRealloc(void* block, int32_t size);
}

namespace zv {

// Header in front of the characters of a host string.
struct HostStrHeader {
  int32_t RefCount;
  int32_t Length;
};
static_assert(sizeof(HostStrHeader) == 8, "host string header is two 32-bit fields");

inline HostStrHeader* HostStrHead(const char* s) {
  return reinterpret_cast<HostStrHeader*>(const_cast<char*>(s) - sizeof(HostStrHeader));
}

// Length of a host string (0 for null, and for a header whose length is negative, which no
// sound host string has: reading on would run off its block).
inline size_t HostStrLength(const char* s) {
  if (!s || HostStrHead(s)->Length < 0) return 0;
  return static_cast<size_t>(HostStrHead(s)->Length);
}

// The characters of a host string, without copying.
inline std::string_view HostStrView(const char* s) { return std::string_view(s ? s : "", HostStrLength(s)); }

// A new host string with reference count 1 (null for empty text), in a block with room for
// `capacity` characters when that is more than the text needs. Throws std::bad_alloc when the
// memory manager gives no block.
inline char* HostStrNew(std::string_view text, size_t capacity = 0) {
  if (text.empty()) return nullptr;
  if (capacity < text.size()) capacity = text.size();
  if (capacity > 0x7FFFFFF0u) throw std::bad_alloc();
  auto* head = static_cast<HostStrHeader*>(MemGet(static_cast<int32_t>(sizeof(HostStrHeader) + capacity + 1)));
  if (!head) throw std::bad_alloc();
  head->RefCount = 1;
  head->Length = static_cast<int32_t>(text.size());
  char* s = reinterpret_cast<char*>(head + 1);
  std::memcpy(s, text.data(), text.size());
  s[text.size()] = '\0';
  return s;
}

// Takes one more reference (nothing for null or a constant). Strings move between threads, so
// the count changes atomically.
inline void HostStrAddRef(const char* s) {
  if (!s) return;
  HostStrHeader* head = HostStrHead(s);
  if (__atomic_load_n(&head->RefCount, __ATOMIC_RELAXED) < 0) return;
  __atomic_add_fetch(&head->RefCount, 1, __ATOMIC_RELAXED);
}

// Drops one reference and frees the block at zero; sets the variable to null.
inline void HostStrRelease(char*& s) {
  char* old = s;
  s = nullptr;
  if (!old) return;
  HostStrHeader* head = HostStrHead(old);
  if (__atomic_load_n(&head->RefCount, __ATOMIC_RELAXED) < 0) return;
  if (__atomic_sub_fetch(&head->RefCount, 1, __ATOMIC_ACQ_REL) == 0) MemFree(head);
}

// Callee side of an output string argument: releases what the variable holds and stores a new
// string with reference count 1.
inline void HostStrStore(char** out, std::string_view text) {
  char* fresh = HostStrNew(text);
  HostStrRelease(*out);
  *out = fresh;
}

// Owner of one reference to a host string. Converts to and from the plug-in's byte strings.
class HostString {
 public:
  HostString() = default;
  explicit HostString(std::string_view text) : s_(HostStrNew(text)) {}
  HostString(const HostString& other) : s_(other.s_) { HostStrAddRef(s_); }
  HostString(HostString&& other) noexcept : s_(other.s_) { other.s_ = nullptr; }
  HostString& operator=(HostString other) noexcept {
    std::swap(s_, other.s_);
    return *this;
  }
  ~HostString() { HostStrRelease(s_); }

  // Takes over a reference that the caller owns (e.g. a string a host record holds).
  static HostString Adopt(char* s) {
    HostString h;
    h.s_ = s;
    return h;
  }

  // For an input argument: the host string itself, null when its text is empty (also when the
  // host stored a block of length 0 in an output variable: the empty string is always null).
  char* get() const { return HostStrLength(s_) ? s_ : nullptr; }
  // For an output argument: releases the current text and gives the variable's address.
  char** Out() {
    HostStrRelease(s_);
    return &s_;
  }

  std::string_view view() const { return HostStrView(s_); }
  std::string str() const { return std::string(view()); }
  size_t size() const { return HostStrLength(s_); }
  bool empty() const { return size() == 0; }

 private:
  char* s_ = nullptr;
};

// An input string argument made again and again, as for every spot of a refresh: the block is
// written over in place when it is big enough and nobody else holds a reference to it (the count is
// back at 1 after the call), so that a steady stream of texts needs no block per call. A host that
// keeps the string takes a reference, and the next text then gets a block of its own. One thread.
class ReusedHostString {
 public:
  ReusedHostString() = default;
  ReusedHostString(const ReusedHostString&) = delete;
  ReusedHostString& operator=(const ReusedHostString&) = delete;
  ~ReusedHostString() { HostStrRelease(s_); }

  // The text as the argument to pass next; valid until the next Set. Null for empty text.
  // Throws std::bad_alloc when the memory manager gives no block.
  ReusedHostString& Set(std::string_view text) {
    if (text.empty()) {
      empty_ = true;
      return *this;
    }
    empty_ = false;
    if (!s_ || capacity_ < text.size() || __atomic_load_n(&HostStrHead(s_)->RefCount, __ATOMIC_ACQUIRE) != 1) {
      HostStrRelease(s_);
      capacity_ = 0;
      // Room for somewhat longer texts to come, so that a block is rarely made again.
      const size_t capacity = text.size() < 48 ? 48 : text.size();
      s_ = HostStrNew(std::string_view(text.data(), text.size()), capacity);
      capacity_ = capacity;
      return *this;
    }
    HostStrHeader* head = HostStrHead(s_);
    head->Length = static_cast<int32_t>(text.size());
    std::memcpy(s_, text.data(), text.size());
    s_[text.size()] = '\0';
    return *this;
  }

  char* get() const { return empty_ ? nullptr : s_; }

 private:
  char* s_ = nullptr;
  size_t capacity_ = 0;  // characters the block holds, the zero byte not counted
  bool empty_ = true;
};

// A constant host string in static storage (reference count -1, never freed): the form the host
// accepts for input arguments without any allocation. There is no empty constant: the empty
// string is null (HostString()).
template <size_t N>
struct HostConstString {
  int32_t RefCount;
  int32_t Length;
  char Text[N];
  char* get() const { return const_cast<char*>(Text); }
};

template <size_t N>
constexpr HostConstString<N> MakeHostConst(const char (&text)[N]) {
  static_assert(N > 1, "the empty host string is null: pass HostString()");
  HostConstString<N> c{-1, static_cast<int32_t>(N - 1), {}};
  for (size_t i = 0; i < N; ++i) c.Text[i] = text[i];
  return c;
}

// An input string argument of a wrapper: a host string or a constant, never a plain C string.
class HostStrArg {
 public:
  HostStrArg(const HostString& s) : s_(s.get()) {}  // NOLINT: implicit on purpose
  template <size_t N>
  HostStrArg(const HostConstString<N>& c) : s_(c.get()) {}  // NOLINT
  HostStrArg(const ReusedHostString& s) : s_(s.get()) {}  // NOLINT
  char* get() const { return s_; }

 private:
  char* s_;
};

}  // namespace zv
