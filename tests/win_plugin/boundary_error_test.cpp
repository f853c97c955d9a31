// Errors crossing to the host: a C++ exception leaves an entry point only as the structured
// exception 0xE07A4501 (continuable, one parameter: the message), and a host that continues
// gets the neutral result.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "dll/plugin/boundary_error.h"

using namespace zv;

namespace {

struct Seen {
  DWORD code = 0;
  DWORD flags = 0;
  DWORD parameters = 0;
  std::string message;
  int count = 0;
};
Seen g_seen;

LONG CALLBACK ContinueBoundaryError(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* r = info->ExceptionRecord;
  if (r->ExceptionCode != zv::kBoundaryExceptionCode) return EXCEPTION_CONTINUE_SEARCH;
  g_seen.code = r->ExceptionCode;
  g_seen.flags = r->ExceptionFlags;
  g_seen.parameters = r->NumberParameters;
  g_seen.message = r->NumberParameters >= 1 ? reinterpret_cast<const char*>(r->ExceptionInformation[0]) : "";
  ++g_seen.count;
  return EXCEPTION_CONTINUE_EXECUTION;
}

class BoundaryError : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = Seen();
    handler_ = AddVectoredExceptionHandler(1, ContinueBoundaryError);
  }
  void TearDown() override { RemoveVectoredExceptionHandler(handler_); }
  void* handler_ = nullptr;
};

}  // namespace

TEST_F(BoundaryError, ExceptionBecomesContinuableHostErrorWithMessage) {
  const std::string text = "\xCE\xF8\xE8\xE1\xEA\xE0";  // Ошибка, code page 1251
  int result = zv::GuardEntry(-1, [&]() -> int { throw std::runtime_error(text); });
  EXPECT_EQ(-1, result);
  EXPECT_EQ(1, g_seen.count);
  EXPECT_EQ(zv::kBoundaryExceptionCode, g_seen.code);
  EXPECT_EQ(0u, g_seen.flags & EXCEPTION_NONCONTINUABLE);
  EXPECT_EQ(1u, g_seen.parameters);
  EXPECT_EQ(text, g_seen.message);
}

TEST_F(BoundaryError, AnyThrownValueAndNoErrorAtAll) {
  zv::GuardEntry([] { throw 42; });
  EXPECT_EQ(1, g_seen.count);
  EXPECT_FALSE(g_seen.message.empty());

  EXPECT_EQ(7, zv::GuardEntry(0, [] { return 7; }));
  EXPECT_EQ(1, g_seen.count) << "nothing raised without an error";
}
