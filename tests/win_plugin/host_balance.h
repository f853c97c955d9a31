// The checks every test of the plug-in inside the stand-in host makes on the way out: the host
// was called only on its user-interface thread, the plug-in holds no counted reference, handed
// over no non-null empty string, and every host string block was freed again.
#pragma once

#include <gtest/gtest.h>

#include "host/kit/host.h"
#include "host/kit/host_text.h"

class HostBalance {
 public:
  // Takes the memory manager's counts; make it before the host.
  HostBalance() : liveBlocks_(MemLiveBlocks()), badFrees_(MemBadFrees()) {}

  // With the plug-in released and unloaded, while the host still exists.
  static void ExpectCallsOnUiThreadAndNoReferences(hostkit::Host& host) {
    EXPECT_TRUE(host.Log().CallsOffThread(host.UiThread()).empty()) << host.Log().Dump();
    EXPECT_EQ(0, host.ExtraReferences()) << host.ReferenceCounts();
    std::string broken;
    for (const std::string& v : hostkit::StringViolations()) broken += v + "\n";
    EXPECT_TRUE(broken.empty()) << "strings the host must reject:\n" << broken;
    hostkit::ClearStringViolations();
  }

  // Once the host is gone as well.
  void ExpectStringsFreed() const {
    EXPECT_EQ(liveBlocks_, MemLiveBlocks()) << "host string blocks left allocated";
    EXPECT_EQ(badFrees_, MemBadFrees());
  }

 private:
  int32_t liveBlocks_;
  int32_t badFrees_;
};
