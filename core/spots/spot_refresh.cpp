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
    : table_(table), host_(host), hooks_(std::move(hooks)) {
  table_.SetAfterScroll([this] { AfterScroll(); });
}

SpotRefresher::~SpotRefresher() { table_.SetAfterScroll(nullptr); }

void SpotRefresher::Refresh(std::string_view page) noexcept {
  bool ok = false;
  try {
    if (page.size() > kMaxPageBytes) throw ClusterError("spots page larger than 8 MiB");
    SplitSpotLines(CutSpotBlock(page), lines_);
    ok = Rebuild();
  } catch (...) {
    TraceCurrentError("refresh: spots page");
    ok = false;
  }
  if (!ok) FailurePath();
}

void SpotRefresher::RequestFailed() noexcept { FailurePath(); }

bool SpotRefresher::Rebuild() noexcept {
  bool ok = true;
  try {
    table_.SuspendDisplay();
    if (HostTable* bandMap = BandMapTableToFrame()) bandMap->DisableControls();
    DeleteAllRows();
    for (const std::string_view line : lines_) AddSpot(line);
    EndOfRefresh();
  } catch (...) {
    TraceCurrentError("refresh: spot table");
    ok = false;
  }
  // The finishing steps, each also when an earlier one failed, so that both display suspensions
  // are always released.
  ok &= RunStep([&] { lines_.clear(); });
  ok &= RunStep([&] { table_.PostPending(); });
  ok &= RunStep([&] { table_.ResumeDisplay(); });
  ok &= RunStep([&] { RefreshHostView(); });
  ok &= RunStep([&] {
    if (HostTable* bandMap = BandMapTableToFrame()) bandMap->EnableControls();
  });
  ok &= RunStep([&] {
    if (hooks_.updateGridRowCount) hooks_.updateGridRowCount();
  });
  return ok;
}

// The band map's table when its display is to be suspended or resumed: the band map is there,
// the plug-in's panel is active and the table is active. Asked afresh each time.
HostTable* SpotRefresher::BandMapTableToFrame() {
  if (!host_.HasBandMap() || !host_.IsOwnPanelActive()) return nullptr;
  HostTable* table = host_.GetBandMapTable();
  return table && table->IsActive() ? table : nullptr;
}

// With filtering off, so that rows a filter criterion hides go as well; filtering is switched
// back on also when deleting failed.
void SpotRefresher::DeleteAllRows() {
  table_.SetFiltered(false);
  try {
    table_.First();
    const int n = table_.RecordCount();
    for (int i = 0; i < n; ++i) table_.Delete();
  } catch (...) {
    table_.SetFiltered(true);
    throw;
  }
  table_.SetFiltered(true);
}

void SpotRefresher::AddSpot(std::string_view line) {
  ParseSpotLine(line, table_.GetSeparators().time, work_, columns_);
  id_.clear();
  if (hooks_.newIdentifier) hooks_.newIdentifier(id_);
  table_.Append();
  table_.SetText(Field::Id, id_);
  table_.SetText(Field::Spotter, columns_.spotter);
  table_.SetText(Field::Frequency, columns_.frequency);
  table_.SetText(Field::Callsign, columns_.callsign);
  table_.SetText(Field::Comment, columns_.comment);
  table_.SetText(Field::Utc, columns_.time);
  Enrich();
}

void SpotRefresher::Enrich() {
  // 1-2: mode and band from the frequency.
  const std::int32_t kHz = FrequencyToKHz(columns_.frequency);
  mode_.clear();
  band_.clear();
  Require(host_.HasReference(), "reference service");
  if (host_.GetModeAndBand(kHz, mode_, band_)) {
    table_.SetText(Field::Mode, mode_);
    table_.SetText(Field::Band, band_);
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
    table_.SetBoolean(Field::NewCont, !continentWorked);
    table_.SetBoolean(Field::NewDxcc, !dxccWorked);
    table_.SetText(Field::Country, info_.country);
    table_.SetText(Field::Dxcc, info_.dxcc);
    table_.SetText(Field::Continent, info_.continent);
    table_.SetText(Field::Distance, info_.distance);
    const auto azimuth = RoundHalfEven(info_.azimuth);
    if (!azimuth) throw ConversionError("azimuth out of range");
    table_.SetInteger(Field::Azimuth, *azimuth);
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
      host_.IsBandShown(table_.Text(Field::Band))) {
    host_.AddSpot(table_.StoredText(Field::Id), table_.StoredText(Field::Mode),
                  table_.StoredText(Field::Callsign), table_.StoredText(Field::Dxcc),
                  table_.StoredText(Field::Continent), table_.Integer(Field::Distance),
                  table_.Integer(Field::Azimuth));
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

void SpotRefresher::RefreshHostView() {
  // The table's own suspension first: during a rebuild the hook runs twice per row, and asking
  // the host for its main window (and the platform for the active one) then is wasted work.
  if (table_.IsDisplaySuspended()) return;
  if (!host_.IsMainFormActive()) return;
  Require(host_.HasApplication(), "application service");
  if (host_.IsBusy()) return;
  host_.RefreshView();
}

void SpotRefresher::AfterScroll() {
  RefreshHostView();
  if (host_.HasBandMap() && !host_.IsAzimuthLocked())
    host_.SetAzimuthText(table_.Text(Field::Azimuth));
}

void HandSpotToAlerts(RefreshHost& host, const SpotData& spot) {
  if (!host.HasAlerts() || !host.IsOwnPanelActive()) return;
  host.NewSpot(spot);
}

}  // namespace zv
