// hostmm.dll: the memory manager that the host and every plug-in share, so that a block (a host
// string above all) allocated on one side can be resized or freed on the other.
//
// Besides the three shared entry points it keeps the set of live blocks, so that tests can see
// whether every string handed across was released (MemLiveBlocks) and whether anyone freed a
// block that was never handed out or already freed (MemBadFrees; such a free is refused).
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace {

struct Registry {
  std::mutex lock;
  std::unordered_set<void*> live;
  int32_t badFrees = 0;
};

Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: blocks may be freed during shutdown
  return *r;
}

}  // namespace

extern "C" {

void* __stdcall MemGet(int32_t size) {
  if (size <= 0) return nullptr;
  void* block = std::malloc(static_cast<size_t>(size));
  if (!block) return nullptr;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  r.live.insert(block);
  return block;
}

// 0 on success; a block that is not live is left alone and reported as non-zero.
int32_t __stdcall MemFree(void* block) {
  Registry& r = registry();
  {
    std::lock_guard<std::mutex> hold(r.lock);
    if (r.live.erase(block) == 0) {
      ++r.badFrees;
      return 1;
    }
  }
  std::free(block);
  return 0;
}

// A null block allocates, a size of 0 frees and gives null; otherwise the block keeps its
// contents up to the smaller size. A block that is not live gives null and counts as a bad free.
void* __stdcall MemRealloc(void* block, int32_t size) {
  if (!block) return MemGet(size);
  if (size <= 0) {
    MemFree(block);
    return nullptr;
  }
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.live.find(block) == r.live.end()) {
    ++r.badFrees;
    return nullptr;
  }
  void* moved = std::realloc(block, static_cast<size_t>(size));
  if (!moved) return nullptr;  // the old block stays live and unchanged
  r.live.erase(block);
  r.live.insert(moved);
  return moved;
}

int32_t __stdcall MemLiveBlocks() {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  return static_cast<int32_t>(r.live.size());
}

int32_t __stdcall MemBadFrees() {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.badFrees;
}

}  // extern "C"
