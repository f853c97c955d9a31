// The refresh pipeline (cut, split, clean, columns, rebuild into the table, enrichment with a
// host that answers at once) on generated pages of 50 and 1,000 spots, against the floor of a
// plain memchr line split of the same bytes. Prints the time per spot, the ratio to the floor
// (of the medians when the runs are repeated) and the heap allocations per spot.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/core_spots/quiet_host.h"
#include "tests/core_spots/spot_page_builder.h"
#include "core/spots/spot_page.h"
#include "core/spots/spot_refresh.h"
#include "core/spots/spot_table.h"

// Every allocation of the program counted, to show what the measured loops allocate. (GCC takes
// the free() of a replaced operator delete for a mismatch with the operator new it replaces.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace zv;

std::string GeneratedPage(int spots) {
  static const char* const comments[] = {"CQ up 5", "tnx QSO 73", "&lt;QRP&gt;", "", "loud",
                                         "FT8 -12dB", "&quot;weak&quot;", "599 in EU"};
  std::vector<testing::PageSpot> list;
  for (int i = 0; i < spots; ++i) {
    const int kHz = 1800 + (i * 7919) % 28000;
    list.push_back({"R" + std::to_string(i % 10) + "XY" + (i % 3 ? "-@" : ""),
                    std::to_string(kHz) + "." + std::to_string(i % 10),
                    "DL" + std::to_string(i % 9) + "A" + std::string(1, 'A' + i % 26),
                    comments[i % 8], (i % 24 < 10 ? "0" : "") + std::to_string(i % 24) + "17Z"});
  }
  return testing::Page(list);
}

// Time and allocations per spot; `allocationsBefore` is the count before the measured loop.
void SetSpotCounters(benchmark::State& state, long allocationsBefore) {
  const double spots = static_cast<double>(state.range(0));
  state.counters["per_spot"] = benchmark::Counter(
      spots, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_spot"] = static_cast<double>(allocations - allocationsBefore) /
                                      static_cast<double>(state.iterations()) / spots;
}

// The floor: the page's lines found with memchr, nothing else.
void BM_MemchrSplit(benchmark::State& state) {
  const std::string page = GeneratedPage(static_cast<int>(state.range(0)));
  std::vector<std::string_view> lines;
  lines.reserve(2048);
  const long before = allocations;
  for (auto _ : state) {
    lines.clear();
    const char* p = page.data();
    const char* const end = p + page.size();
    while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
      lines.emplace_back(p, lf - p);
      p = lf + 1;
    }
    lines.emplace_back(p, end - p);
    benchmark::DoNotOptimize(lines.data());
    benchmark::ClobberMemory();
  }
  SetSpotCounters(state, before);
}

// Cut, split, clean and columns only.
void BM_Parse(benchmark::State& state) {
  const std::string page = GeneratedPage(static_cast<int>(state.range(0)));
  std::vector<std::string_view> lines;
  std::string work;
  SpotColumns columns;
  const long before = allocations;
  for (auto _ : state) {
    SplitSpotLines(CutSpotBlock(page), lines);
    for (std::string_view line : lines) ParseSpotLine(line, ':', work, columns);
    benchmark::DoNotOptimize(columns.time.data());
  }
  SetSpotCounters(state, before);
}

// The whole refresh after the download, the table already holding the previous refresh's rows.
void BM_Refresh(benchmark::State& state) {
  const std::string page = GeneratedPage(static_cast<int>(state.range(0)));
  testing::QuietHost host;
  SpotTable table(Separators{'.', ':'});
  const std::string id = "{8E2F6A10-3C4B-4D5E-9F60-718293A4B5C6}";
  SpotRefresher refresher(
      table, host, RefreshHooks{[&](std::string& out) { out = id; }, [](const SpotData&) {}, [] {}, {}});
  table.CreateTable();
  refresher.Refresh(page);
  if (table.RecordCount() != state.range(0)) state.SkipWithError("the page did not parse");
  const long before = allocations;
  for (auto _ : state) {
    refresher.Refresh(page);
    benchmark::DoNotOptimize(table.RecordCount());
  }
  SetSpotCounters(state, before);
}

BENCHMARK(BM_MemchrSplit)->Arg(50)->Arg(1000);
BENCHMARK(BM_Parse)->Arg(50)->Arg(1000);
BENCHMARK(BM_Refresh)->Arg(50)->Arg(1000);

// Keeps each benchmark's CPU time (steadier than wall time on a busy machine) for the ratios: the
// median of the repetitions when there are several, which the report gives after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") {
        times[r.run_name.str()] = r.GetAdjustedCPUTime();
        const auto a = r.counters.find("allocs_per_spot");
        if (a != r.counters.end()) allocs[r.run_name.str()] = a->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times, allocs;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* n : {"50", "1000"}) {
    const double floor = reporter.times["BM_MemchrSplit/" + std::string(n)];
    if (floor <= 0) continue;
    const double spots = std::stod(n);
    const std::string parse = "BM_Parse/" + std::string(n), refresh = "BM_Refresh/" + std::string(n);
    std::printf("%s spots: memchr split %.1f ns/spot, parse %.1f ns/spot (%.2fx), "
                "refresh %.1f ns/spot (%.2fx the memchr split); allocations per spot: "
                "parse %.2f, refresh %.2f\n",
                n, floor / spots, reporter.times[parse] / spots, reporter.times[parse] / floor,
                reporter.times[refresh] / spots, reporter.times[refresh] / floor,
                reporter.allocs[parse], reporter.allocs[refresh]);
  }
  benchmark::Shutdown();
  return 0;
}
