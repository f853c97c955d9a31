// Input strings written into the same block from call to call: a string the host kept a reference
// to is never written over, and every block goes back to the memory manager.
#include <gtest/gtest.h>

#include <string>

#include "contract/host_string.h"

extern "C" int32_t __stdcall MemLiveBlocks();  // hostmm.dll: blocks allocated and not yet freed

using namespace zv;

namespace {
std::string Text(const char* s) { return std::string(HostStrView(s)); }
int32_t Count(const char* s) { return HostStrHead(s)->RefCount; }
}  // namespace

TEST(ReusedHostString, WritesOverItsBlockOnlyWhileNobodyElseHoldsIt) {
  const int32_t live = MemLiveBlocks();
  char* kept = nullptr;
  {
    ReusedHostString arg;
    EXPECT_EQ(arg.Set("").get(), nullptr);  // the empty string is null
    EXPECT_EQ(MemLiveBlocks(), live);

    char* first = arg.Set("UA9XYZ").get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first), "UA9XYZ");
    EXPECT_EQ(Count(first), 1);
    EXPECT_EQ(first[6], '\0');

    // Shorter and longer texts within the block: the same block, length and zero byte updated.
    EXPECT_EQ(arg.Set("DL1A").get(), first);
    EXPECT_EQ(Text(first), "DL1A");
    EXPECT_EQ(first[4], '\0');
    EXPECT_EQ(arg.Set("").get(), nullptr);
    EXPECT_EQ(arg.Set("JA1XYZ/P").get(), first);
    EXPECT_EQ(Text(first), "JA1XYZ/P");
    EXPECT_EQ(MemLiveBlocks(), live + 1);

    // The host keeps the string: the next text goes into a new block and the kept one stays.
    HostStrAddRef(first);
    kept = first;
    char* second = arg.Set("VK2ABC").get();
    EXPECT_NE(second, kept);
    EXPECT_EQ(Text(kept), "JA1XYZ/P");
    EXPECT_EQ(Count(kept), 1);  // now only the host's
    EXPECT_EQ(Text(second), "VK2ABC");
    EXPECT_EQ(MemLiveBlocks(), live + 2);

    // A text longer than the block holds gets a new block; the old one is freed.
    const std::string comment(300, 'x');
    char* third = arg.Set(comment).get();
    EXPECT_NE(third, second);
    EXPECT_EQ(Text(third), comment);
    EXPECT_EQ(MemLiveBlocks(), live + 2);
  }
  EXPECT_EQ(MemLiveBlocks(), live + 1);  // only the host's kept string
  HostStrRelease(kept);
  EXPECT_EQ(MemLiveBlocks(), live);
}
