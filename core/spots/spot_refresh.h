// One refresh of the spot feed after the download: cutting and parsing the page, rebuilding the
// spot table, completing each spot through the host and publishing it, and the status it ends
// with. Also the host-view refresh and the table's after-scroll hook. Runs on the thread that owns
// the table and the host's interfaces; never lets an exception out of a refresh.
//
// A refresh runs in steps (Begin, Step until it has ended), so that the caller can give the
// thread back between them; the host calls and their order are those of one block (Refresh). The
// rebuild works on a copy of the shown table, which takes the new rows at once at the end: until
// then the shown table, which the views and the host read, keeps the old rows, whole.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refresh_host.h"
#include "spot_place.h"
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
  // Around the replacement of the shown rows: before the new rows are taken, and once the refresh
  // has ended (the chosen spot made current again when it is still listed).
  std::function<void()> beforeNewRows;
  std::function<void()> afterRefresh;
  // The status text of a failed refresh as the plug-in's string table gives it; when empty,
  // text::kStatusFailed.
  std::string failureText;
};

class SpotRefresher {
 public:
  // Installs itself as the after-scroll hook of `table` (the shown table) and of its working copy
  // for its lifetime.
  SpotRefresher(SpotTable& table, RefreshHost& host, RefreshHooks hooks);
  ~SpotRefresher();
  SpotRefresher(const SpotRefresher&) = delete;
  SpotRefresher& operator=(const SpotRefresher&) = delete;

  // The page downloaded: the rest of the refresh, whole. Ends with the status "Online", or with
  // the failure status when anything failed; the rows stored before a failure stay.
  void Refresh(std::string_view page) noexcept;
  // The same in steps: Begin, then Step until it answers true; `page` must stay until then.
  // Begin answers true when steps follow (false: the refresh has ended already, the page failed). Each step takes whole units
  // (an old row deleted, a spot added) until `timeUp` answers true after one, and answers true
  // when the refresh has ended.
  bool Begin(std::string_view page) noexcept;
  bool Step(const std::function<bool()>& timeUp) noexcept;
  bool Running() const { return phase_ != Phase::Idle; }
  // Ends a running refresh now, through its finishing steps, without its status (the plug-in is
  // released or its window destroyed); the rows stored so far are shown.
  void Cut() noexcept;
  // The download failed: the failure status, the table untouched.
  void RequestFailed() noexcept;

  // Refreshes the host's view when its main window is active, the table's display is not
  // suspended and the host is not busy. Host errors pass to the caller.
  void RefreshHostView() { RefreshHostView(shown_); }
  // The table's after-scroll hook: RefreshHostView, then the band map's azimuth text from the
  // current row unless the band map locks it. Host errors pass to the caller.
  void AfterScroll() { AfterScroll(shown_); }

  // The operator chose the shown table's current row: after each refresh the same spot is made
  // current again while it is listed (forgotten once it is not).
  void NoteChosenRow();
  void ForgetChosenRow() { chosen_.reset(); }
  // The chosen spot, when there is one.
  const std::optional<SpotPlace>& ChosenRow() const { return chosen_; }

  // The latest spot handed over; kept from the last spot of the last refresh.
  const SpotData& Spot() const { return spot_; }
  // The last status text shown: empty, "Online" or the failure text (code page 1251).
  const std::string& StatusText() const { return statusText_; }
  void ClearStatusText() { statusText_.clear(); }

 private:
  enum class Phase { Idle, Deleting, Adding };

  void RefreshHostView(SpotTable& table);
  void AfterScroll(SpotTable& table);
  void StartRebuild();  // from the display suspension to the first deletion
  void NextUnit();      // one old row deleted or one spot added; the refresh's end after the last
  void Finish(bool ok, bool withStatus) noexcept;  // the finishing steps, then the status
  void AddSpot(std::string_view line);
  void Enrich();
  void EndOfRefresh();
  void FailurePath() noexcept;
  void KeepChosenRow();
  HostTable* BandMapTableToFrame();

  SpotTable& shown_;
  SpotTable work_;  // the rebuild's copy of shown_
  RefreshHost& host_;
  RefreshHooks hooks_;
  SpotData spot_;
  std::string statusText_;
  std::optional<SpotPlace> chosen_;

  Phase phase_ = Phase::Idle;
  int rowsToDelete_ = 0;
  std::size_t nextLine_ = 0;
  bool completed_ = false;  // every spot added and the end of the refresh told to the host
  HostTable* suspendedBandMap_ = nullptr;  // the band map whose display this refresh suspended

  // Working storage kept between lines and refreshes.
  std::vector<std::string_view> lines_;
  std::string work_line_;  // the cleaned line of the spot being added
  std::string id_;
  SpotColumns columns_;   // views into work_line_
  std::string mode_, band_;
  CallsignInfo info_;
};

// The spot window's new-spot handling: the spot goes to the host's alert service when there is
// one and the plug-in's panel is the active one.
void HandSpotToAlerts(RefreshHost& host, const SpotData& spot);

}  // namespace zv
