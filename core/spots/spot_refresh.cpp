#include "spot_refresh.h"

#include "errors.h"
#include "number_text.h"
#include "texts.h"
#include "core/trace/trace.h"

namespace zv {
namespace {

void Require(bool present, const char* what) {
  if (!present) throw HostServiceMissing(what);
}

// Runs one finishing step; false when it failed.
template <typename Step>
bool RunStep(Step step) noexcept {
  try {
    step();
    return true;
  } catch (...) {
    TraceCurrentError("refresh: finishing step");
    return false;
  }
}

}  // namespace

SpotRefresher::SpotRefresher(SpotTable& table, RefreshHost& host, RefreshHooks hooks)
    : shown_(table), work_(table.GetSeparators()), host_(host), hooks_(std::move(hooks)) {
  shown_.SetAfterScroll([this] { AfterScroll(shown_); });
  work_.SetAfterScroll([this] { AfterScroll(work_); });
}

SpotRefresher::~SpotRefresher() { shown_.SetAfterScroll(nullptr); }

void SpotRefresher::Refresh(std::string_view page) noexcept {
  if (!Begin(page)) return;
  while (!Step([] { return false; })) {
  }
}

bool SpotRefresher::Begin(std::string_view page) noexcept {
  if (Running()) Cut();
  try {
    if (page.size() > kMaxPageBytes) throw ClusterError("spots page larger than 8 MiB");
    if (SplitSpotLines(CutSpotBlock(page), lines_, kMaxSpotLines))
      Trace("refresh: spots page", "more than " + std::to_string(kMaxSpotLines) +
                                       " spot lines; the first ones taken, the rest left out");
  } catch (...) {
    TraceCurrentError("refresh: spots page");
    FailurePath();
    return false;
  }
  completed_ = false;
  try {
    StartRebuild();
  } catch (...) {
    TraceCurrentError("refresh: spot table");
    Finish(false, true);
    return false;
  }
  return true;
}

bool SpotRefresher::Step(const std::function<bool()>& timeUp) noexcept {
  if (!Running()) return true;
  try {
    do {
      NextUnit();
    } while (Running() && !completed_ && !timeUp());
  } catch (...) {
    TraceCurrentError("refresh: spot table");
    Finish(false, true);
    return true;
  }
  if (completed_) Finish(true, true);
  return !Running();
}

void SpotRefresher::Cut() noexcept {
  if (Running()) Finish(false, false);
}

void SpotRefresher::RequestFailed() noexcept { FailurePath(); }

// The rebuild works on a copy of the shown rows; the deletions are those of the shown table.
// Deleting runs with filtering off, so that rows a filter criterion hides go as well; filtering is
// switched back on also when deleting failed.
void SpotRefresher::StartRebuild() {
  work_.CopyFrom(shown_);
  phase_ = Phase::Deleting;
  work_.SuspendDisplay();
  if (HostTable* bandMap = BandMapTableToFrame()) {
    suspendedBandMap_ = bandMap;
    bandMap->DisableControls();
  }
  work_.SetFiltered(false);
  try {
    work_.First();
    rowsToDelete_ = work_.RecordCount();
  } catch (...) {
    work_.SetFiltered(true);
    throw;
  }
}

void SpotRefresher::NextUnit() {
  // The table was closed while the refresh ran: it fails as on a closed table.
  if (!shown_.IsActive()) throw TableError("the spot table is not active");
  if (phase_ == Phase::Deleting) {
    if (rowsToDelete_ > 0) {
      try {
        work_.Delete();
      } catch (...) {
        work_.SetFiltered(true);
        throw;
      }
      --rowsToDelete_;
      return;
    }
    work_.SetFiltered(true);
    work_.BeginAppending();  // a sort puts the new rows in order once, at the end
    phase_ = Phase::Adding;
    nextLine_ = 0;
  }
  if (nextLine_ < lines_.size()) {
    AddSpot(lines_[nextLine_++]);
    return;
  }
  EndOfRefresh();
  completed_ = true;
}

// The finishing steps, each also when an earlier one failed, so that both display suspensions
// are always released; the shown table takes the rows stored so far in place of the display's
// resumption. Then the status: "Online" was told by the end of the refresh; a failure tells its
// own.
void SpotRefresher::Finish(bool ok, bool withStatus) noexcept {
  phase_ = Phase::Idle;
  completed_ = false;
  ok &= RunStep([&] { lines_.clear(); });
  ok &= RunStep([&] { work_.EndAppending(); });
  ok &= RunStep([&] { work_.PostPending(); });
  ok &= RunStep([&] { work_.ResumeDisplay(); });
  ok &= RunStep([&] {
    if (hooks_.beforeNewRows) hooks_.beforeNewRows();
    shown_.TakeRowsFrom(work_);
  });
  ok &= RunStep([&] { RefreshHostView(shown_); });
  // The band map's display is resumed when this refresh suspended it, also when the plug-in's
  // panel was left meanwhile, and not when it was entered meanwhile. It is asked for as always
  // first (the host's object of that answer is the one resumed).
  ok &= RunStep([&] {
    HostTable* bandMap = suspendedBandMap_;
    suspendedBandMap_ = nullptr;
    BandMapTableToFrame();
    if (bandMap) bandMap->EnableControls();
  });
  ok &= RunStep([&] {
    if (hooks_.updateGridRowCount) hooks_.updateGridRowCount();
  });
  if (!ok && withStatus) FailurePath();
  RunStep([&] { KeepChosenRow(); });
  RunStep([&] {
    if (hooks_.afterRefresh) hooks_.afterRefresh();
  });
}

void SpotRefresher::NoteChosenRow() {
  if (shown_.IsActive() && shown_.HasCurrentRow() && !shown_.HasPendingRow())
    chosen_ = PlaceOfRow(shown_, shown_.CurrentIndex());
}

// The spot the operator chose is current again when it is still listed, as any move makes it
// (the after-scroll hook runs); otherwise it is forgotten and the last spot stays current.
void SpotRefresher::KeepChosenRow() {
  if (!chosen_) return;
  const int at = shown_.IsActive() ? FindPlace(shown_, *chosen_) : -1;
  if (at < 0) {
    chosen_.reset();
    return;
  }
  shown_.MoveTo(at);
}

// The band map's table when its display is to be suspended or resumed: the band map is there,
// the plug-in's panel is active and the table is active. Asked afresh each time.
HostTable* SpotRefresher::BandMapTableToFrame() {
  if (!host_.HasBandMap() || !host_.IsOwnPanelActive()) return nullptr;
  HostTable* table = host_.GetBandMapTable();
  return table && table->IsActive() ? table : nullptr;
}

void SpotRefresher::AddSpot(std::string_view line) {
  ParseSpotLine(line, work_.GetSeparators().time, work_line_, columns_);
  id_.clear();
  if (hooks_.newIdentifier) hooks_.newIdentifier(id_);
  work_.Append();
  work_.SetText(Field::Id, id_);
  work_.SetText(Field::Spotter, columns_.spotter);
  work_.SetText(Field::Frequency, columns_.frequency);
  work_.SetText(Field::Callsign, columns_.callsign);
  work_.SetText(Field::Comment, columns_.comment);
  work_.SetText(Field::Utc, columns_.time);
  Enrich();
}

void SpotRefresher::Enrich() {
  // 1-2: mode and band from the frequency.
  const std::int32_t kHz = FrequencyToKHz(columns_.frequency);
  mode_.clear();
  band_.clear();
  Require(host_.HasReference(), "reference service");
  if (host_.GetModeAndBand(kHz, mode_, band_)) {
    work_.SetText(Field::Mode, mode_);
    work_.SetText(Field::Band, band_);
  } else {
    mode_.clear();
    band_.clear();
  }

  // 3-4: country, entity, continent, distance, azimuth and worked status from the callsign.
  bool continentWorked = false, dxccWorked = false;
  // Cleared field by field so that the strings keep their storage from spot to spot.
  info_.country.clear();
  info_.dxcc.clear();
  info_.continent.clear();
  info_.distance.clear();
  info_.azimuth = 0;
  Require(host_.HasReference(), "reference service");
  const bool found = host_.LookupCallsign(columns_.callsign, info_);
  if (found) {
    Require(host_.HasApplication(), "application service");
    const std::int32_t logId = host_.GetCurrentLogId();
    Require(host_.HasLog(), "log service");
    host_.GetWorkedStatus(info_.continent, info_.dxcc, logId, continentWorked, dxccWorked);
    work_.SetBoolean(Field::NewCont, !continentWorked);
    work_.SetBoolean(Field::NewDxcc, !dxccWorked);
    work_.SetText(Field::Country, info_.country);
    work_.SetText(Field::Dxcc, info_.dxcc);
    work_.SetText(Field::Continent, info_.continent);
    work_.SetText(Field::Distance, info_.distance);
    const auto azimuth = RoundHalfEven(info_.azimuth);
    if (!azimuth) throw ConversionError("azimuth out of range");
    work_.SetInteger(Field::Azimuth, *azimuth);
  }

  // 5: the latest-spot record; a callsign not found counts as new entity and new continent.
  // The identifier is swapped in rather than copied: id_ is written afresh for the next spot.
  spot_.frequency.assign(columns_.frequency);
  spot_.band.assign(band_);
  spot_.id.swap(id_);
  spot_.mode.assign(mode_);
  spot_.utc.assign(columns_.time);
  spot_.callsign.assign(columns_.callsign);
  if (found)
    spot_.country.assign(info_.country);
  else
    spot_.country.clear();
  spot_.comment.assign(columns_.comment);
  spot_.newDxcc = !dxccWorked;
  spot_.newCont = !continentWorked;

  // 6: publication, synchronously.
  if (hooks_.handOverSpot) hooks_.handOverSpot(spot_);

  // 7: the band map, when it shows the band; read back from the row.
  if (host_.HasBandMap() && host_.IsOwnPanelActive() &&
      host_.IsBandShown(work_.Text(Field::Band))) {
    host_.AddSpot(work_.StoredText(Field::Id), work_.StoredText(Field::Mode),
                  work_.StoredText(Field::Callsign), work_.StoredText(Field::Dxcc),
                  work_.StoredText(Field::Continent), work_.Integer(Field::Distance),
                  work_.Integer(Field::Azimuth));
  }
}

void SpotRefresher::EndOfRefresh() {
  host_.EndSpotUpdate();
  host_.SetStatusText(text::kStatusOnline);
  statusText_ = text::kStatusOnline;
}

void SpotRefresher::FailurePath() noexcept {
  const std::string_view failed =
      hooks_.failureText.empty() ? std::string_view(text::kStatusFailed) : hooks_.failureText;
  try {
    host_.SetStatusText(failed);
  } catch (...) {
    // Nothing more to tell; the status text below still records the failure.
    TraceCurrentError("refresh: status text");
  }
  try {
    statusText_ = failed;
  } catch (...) {
  }
}

void SpotRefresher::RefreshHostView(SpotTable& table) {
  // The table's own suspension first: during a rebuild the hook runs twice per row, and asking
  // the host for its main window (and the platform for the active one) then is wasted work.
  if (table.IsDisplaySuspended()) return;
  if (!host_.IsMainFormActive()) return;
  Require(host_.HasApplication(), "application service");
  if (host_.IsBusy()) return;
  host_.RefreshView();
}

void SpotRefresher::AfterScroll(SpotTable& table) {
  RefreshHostView(table);
  if (host_.HasBandMap() && !host_.IsAzimuthLocked())
    host_.SetAzimuthText(table.Text(Field::Azimuth));
}

void HandSpotToAlerts(RefreshHost& host, const SpotData& spot) {
  if (!host.HasAlerts() || !host.IsOwnPanelActive()) return;
  host.NewSpot(spot);
}

}  // namespace zv
