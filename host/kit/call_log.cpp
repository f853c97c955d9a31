/*
 * Keeps a locked list of call records; when quiet, calls to the plug-in and calls on the set UI
 * thread are only counted per method. Every public read takes the lock and returns copies, so
 * tests can read while other threads add calls.
 */
#include "call_log.h"

namespace hostkit {

void CallLog::Add(CallRecord record) {
  std::lock_guard<std::mutex> hold(lock_);
  // In quiet mode only host calls made off the UI thread are kept: with uiThread 7, a host call on
  // thread 7 is only counted, while one on thread 9 is stored.
  if (quiet_ && (record.toPlugin || record.thread == uiThread_)) {
    ++quietCounts_[record.method];
    return;
  }
  calls_.push_back(std::move(record));
}

void CallLog::SetQuiet(bool quiet, uint32_t uiThread) {
  std::lock_guard<std::mutex> hold(lock_);
  quiet_ = quiet;
  uiThread_ = uiThread;
}

std::vector<CallRecord> CallLog::Calls() const {
  std::lock_guard<std::mutex> hold(lock_);
  return calls_;
}

std::vector<CallRecord> CallLog::Calls(const std::string& method) const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<CallRecord> found;
  for (const CallRecord& c : calls_)
    if (c.method == method) found.push_back(c);
  return found;
}

// The quiet count is read in its own lock scope because Calls takes the lock itself, and a
// std::mutex cannot be locked twice by the same thread.
size_t CallLog::Count(const std::string& method) const {
  size_t quiet = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = quietCounts_.find(method);
    if (it != quietCounts_.end()) quiet = it->second;
  }
  return Calls(method).size() + quiet;
}

void CallLog::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  calls_.clear();
  quietCounts_.clear();
}

std::vector<CallRecord> CallLog::CallsOffThread(uint32_t thread) const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<CallRecord> found;
  for (const CallRecord& c : calls_)
    if (!c.toPlugin && c.thread != thread) found.push_back(c);
  return found;
}

std::string CallLog::Format(const CallRecord& c) {
  std::string line = "[" + std::to_string(c.thread) + "] " + (c.toPlugin ? "host -> " : "plugin -> ") +
                     c.method + "(" + c.args + ")";
  if (!c.result.empty()) line += " = " + c.result;
  return line;
}

std::string CallLog::Dump(bool withRefCounting) const {
  std::string text;
  for (const CallRecord& c : Calls()) {
    // A length above 7 keeps both suffix compares in range: with 8 characters the ".Release"
    // compare starts at 0.
    bool refCounting = c.method.size() > 7 && (c.method.compare(c.method.size() - 7, 7, ".AddRef") == 0 ||
                                               c.method.compare(c.method.size() - 8, 8, ".Release") == 0);
    if (refCounting && !withRefCounting) continue;
    text += Format(c);
    text += '\n';
  }
  return text;
}

}  // namespace hostkit
