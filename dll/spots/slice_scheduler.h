// Long work on the user-interface thread (the rest of a refresh) in slices of about 8 ms, with the
// thread's message loop free between them for the input, paint and timer messages waiting.
//
// Why not a chain of posted messages: the message loop fetches posted messages before input,
// paint and timers, so a chain that always has its next message posted keeps all three waiting
// until it ends. So a slice ends early once something of those waits (asked now and then after
// its first milliseconds). With the queue empty the next slice runs at once, in place; with only
// other messages queued it is posted behind them. Otherwise the scheduler yields: a hook on the thread's message retrieval (WH_GETMESSAGE, set
// while the work runs) posts the next slice as soon as the loop has fetched the last of the
// waiting messages, so the next slice follows right after their handling. A slow window timer
// stands in should the hook not see that happen (the waiting message went otherwise).
// User-interface thread only.
#pragma once

#include <windows.h>

#include <functional>

namespace zv {

class SliceScheduler {
 public:
  // One slice of the work: runs whole units until `timeUp()` answers true after one; answers
  // true when the work has ended.
  using Slice = std::function<bool(const std::function<bool()>& timeUp)>;

  // The slices run in the handling of `message` and of the timer `timerId`, both sent to
  // `window`, which passes them to HandleMessage.
  SliceScheduler(HWND window, UINT message, UINT_PTR timerId);
  ~SliceScheduler();  // Stop()
  SliceScheduler(const SliceScheduler&) = delete;
  SliceScheduler& operator=(const SliceScheduler&) = delete;

  // Runs the first slice now, the next ones from the message loop; `ended` runs after the last.
  void Start(Slice slice, std::function<void()> ended);
  bool Running() const { return static_cast<bool>(slice_); }
  // No further slice (the work was ended otherwise).
  void Stop() noexcept;
  // The window's message or timer of this scheduler: the next slice. True when it was one.
  bool HandleMessage(UINT message, WPARAM wParam);

  // The module is unloading: no hook may stay behind (any thread).
  static void UnhookAll() noexcept;

  static constexpr double kSliceMs = 8.0;

 private:
  void RunSlice();
  bool NextSliceInPlace(bool knownWaiting);
  void Continue();
  static LRESULT CALLBACK RetrievalHook(int code, WPARAM removal, LPARAM message);

  HWND window_;
  UINT message_;
  UINT_PTR timerId_;
  Slice slice_;
  std::function<void()> ended_;
  bool inSlice_ = false;
  bool yielding_ = false;  // the next slice waits for the messages waiting before it
};

}  // namespace zv
