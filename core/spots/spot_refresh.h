// One refresh of the spot feed after the download: cutting and parsing the page, rebuilding the
// spot table, completing each spot through the host and publishing it, and the status it ends
// with. Also the host-view refresh and the table's after-scroll hook. Runs on the thread that owns
// the table and the host's interfaces; never lets an exception out of a refresh.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "refresh_host.h"
#include "spot_page.h"
#include "spot_table.h"

namespace zv {

struct RefreshHooks {
  // Writes a new spot identifier (a GUID text) into `id`, which comes empty with the storage of
  // the previous one; left empty when none could be made.
  std::function<void(std::string& id)> newIdentifier;
  // Hands the latest spot over for publication (the spot window's new-spot handling), called
  // once per spot and returning when that is done.
  std::function<void(const SpotData&)> handOverSpot;
  // The grid recomputes its row count from the table's; the last finishing step.
  std::function<void()> updateGridRowCount;
  // The status text of a failed refresh as the plug-in's string table gives it; when empty,
  // text::kStatusFailed.
  std::string failureText;
};

class SpotRefresher {
 public:
  // Installs itself as the table's after-scroll hook for its lifetime.
  SpotRefresher(SpotTable& table, RefreshHost& host, RefreshHooks hooks);
  ~SpotRefresher();
  SpotRefresher(const SpotRefresher&) = delete;
  SpotRefresher& operator=(const SpotRefresher&) = delete;

  // The page downloaded: the rest of the refresh. Ends with the status "Online", or with the
  // failure status when anything failed; the rows stored before a failure stay.
  void Refresh(std::string_view page) noexcept;
  // The download failed: the failure status, the table untouched.
  void RequestFailed() noexcept;

  // Refreshes the host's view when its main window is active, the table's display is not
  // suspended and the host is not busy. Host errors pass to the caller.
  void RefreshHostView();
  // The table's after-scroll hook: RefreshHostView, then the band map's azimuth text from the
  // current row unless the band map locks it. Host errors pass to the caller.
  void AfterScroll();

  // The latest spot handed over; kept from the last spot of the last refresh.
  const SpotData& Spot() const { return spot_; }
  // The last status text shown: empty, "Online" or the failure text (code page 1251).
  const std::string& StatusText() const { return statusText_; }
  void ClearStatusText() { statusText_.clear(); }

 private:
  bool Rebuild() noexcept;  // from the display suspension to the last finishing step
  void DeleteAllRows();
  void AddSpot(std::string_view line);
  void Enrich();
  void EndOfRefresh();
  void FailurePath() noexcept;
  HostTable* BandMapTableToFrame();

  SpotTable& table_;
  RefreshHost& host_;
  RefreshHooks hooks_;
  SpotData spot_;
  std::string statusText_;

  // Working storage kept between lines and refreshes.
  std::vector<std::string_view> lines_;
  std::string work_;      // the cleaned line of the spot being added
  std::string id_;
  SpotColumns columns_;   // views into work_
  std::string mode_, band_;
  CallsignInfo info_;
};

// The spot window's new-spot handling: the spot goes to the host's alert service when there is
// one and the plug-in's panel is the active one.
void HandSpotToAlerts(RefreshHost& host, const SpotData& spot);

}  // namespace zv
