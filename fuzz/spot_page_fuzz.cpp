// Fuzz target: any bytes as a spots page through the whole refresh into the table, twice (the
// second refresh deletes what the first stored), with a host whose answers depend on the spot.
// Also checks that CR LF line ends split like LF ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/core_spots/quiet_host.h"
#include "core/spots/errors.h"
#include "core/spots/spot_page.h"
#include "core/spots/spot_refresh.h"
#include "core/spots/spot_table.h"
#include "core/spots/texts.h"

namespace {

using namespace zv;

// Answers that vary with the input, so that conversions can succeed and fail.
class Host : public testing::QuietHost {
 public:
  bool GetModeAndBand(std::int32_t kHz, std::string& mode, std::string& band) override {
    if (kHz % 3 == 0) return false;
    mode = "CW";
    band = kHz % 3 == 1 ? "14" : "3,5";
    return true;
  }
  bool LookupCallsign(std::string_view callsign, CallsignInfo& info) override {
    if (callsign.empty() || callsign[0] < 'D') return false;
    info.country.assign(callsign);
    info.dxcc.assign(callsign.substr(0, 2));
    info.continent.assign(callsign);
    info.distance.assign(callsign.substr(callsign.size() / 2));
    info.azimuth = static_cast<double>(callsign.size()) * 22.5;
    return true;
  }
  void GetWorkedStatus(std::string_view continent, std::string_view, std::int32_t, bool& cont,
                       bool& dxcc) override {
    cont = continent.size() % 2 == 0;
    dxcc = !cont;
  }
  bool IsMainFormActive() override { return true; }
  bool IsBandShown(std::string_view band) override { return !band.empty(); }
};

void CheckCrLfSplitsLikeLf(std::string_view block) {
  std::string crlf;
  for (char c : block) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::vector<std::string_view> a, b;
  SplitSpotLines(block, a);
  SplitSpotLines(crlf, b);
  if (a.size() != b.size()) std::abort();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  Host host;
  SpotTable table(Separators{',', ':'});
  int ids = 0;
  SpotRefresher refresher(table, host,
                          RefreshHooks{[&](std::string& id) { id = std::to_string(++ids); },
                                       [](const SpotData&) {}, [] {}, {}});
  table.CreateTable();
  for (int round = 0; round < 2; ++round) {
    refresher.Refresh(page);
    if (refresher.StatusText() != text::kStatusOnline &&
        refresher.StatusText() != text::kStatusFailed)
      std::abort();
    if (table.IsDisplaySuspended() || host.bandMap.depth != 0) std::abort();
    // Read every row back as the grid would.
    table.First();
    for (int i = 0; i < table.RecordCount(); ++i, table.Next())
      for (int f = 0; f < kFieldCount; ++f) (void)table.Text(FieldAt(f).field);
  }
  try {
    CheckCrLfSplitsLikeLf(CutSpotBlock(page));
  } catch (const ClusterError&) {
  }
  return 0;
}
