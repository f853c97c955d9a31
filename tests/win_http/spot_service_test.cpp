// The local spot service's pages read back through the plug-in's own page reader, and the page
// changing over time, with every served page and with postings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dll/spots/http_client.h"
#include "core/spots/spot_page.h"
#include "host/spotsvc/spot_feed.h"
#include "host/spotsvc/spot_service.h"

using namespace zv;

namespace {


// The texts of one spot line as read.
struct ReadSpot {
  std::string spotter, frequency, callsign, comment, time;
};

// Each line is parsed into the reused work and c, so its columns are copied into strings before
// the next line is parsed.
std::vector<ReadSpot> ReadPage(const std::string& page) {
  std::vector<std::string_view> lines;
  SplitSpotLines(CutSpotBlock(page), lines);
  std::vector<ReadSpot> spots;
  std::string work;
  SpotColumns c;
  for (std::string_view line : lines) {
    ParseSpotLine(line, ':', work, c);
    spots.push_back({std::string(c.spotter), std::string(c.frequency), std::string(c.callsign),
                     std::string(c.comment), std::string(c.time)});
  }
  return spots;
}

// The spotter's -@ is cut and a four-digit time gains a colon. The comment is cut to 35
// characters. Quotes are dropped, and CR LF become two spaces.
TEST(SpotServicePage, ReadsBackColumnForColumn) {
  struct Case {
    spotsvc::Spot spot;
    ReadSpot read;
  } const cases[] = {
      {{"RA3XYZ-@", "14025.0", "DL1ABC", "CQ up 5", "1234Z"}, {"RA3XYZ", "14025.0", "DL1ABC", "CQ up 5", "12:34Z"}},
      {{"UA9CDE", "144300.0", "HB9ABC/P", "<QRP> 5W", "0005Z"}, {"UA9CDE", "144300.0", "HB9ABC/P", "<QRP> 5W", "00:05Z"}},
      {{"R2DX", "7003.5", "UA0SE", "\xd1\xef\xe0\xf1\xe8\xe1\xee \xe7\xe0 QSO", "2359Z"},
       {"R2DX", "7003.5", "UA0SE", "\xd1\xef\xe0\xf1\xe8\xe1\xee \xe7\xe0 QSO", "23:59Z"}},
      {{"R3ABC", "21074.0", "JA1XYZ", "a comment that runs on far past thirty-five chars", "1200Z"},
       {"R3ABC", "21074.0", "JA1XYZ", "a comment that runs on far past thi", "12:00Z"}},
      // A posted comment with a quote, CR LF and a tag keeps its line and columns.
      {{"R3ABC", "3525.0", "ZZ9ZZZ", "\"x\" &y\r\n<b>", "1111Z"}, {"R3ABC", "3525.0", "ZZ9ZZZ", "x &y  <b>", "11:11Z"}},
  };
  std::vector<spotsvc::Spot> spots;
  for (const Case& c : cases) spots.push_back(c.spot);
  std::vector<ReadSpot> read = ReadPage(spotsvc::RenderPage(spots));
  ASSERT_EQ(spots.size(), read.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(cases[i].spot.callsign);
    EXPECT_EQ(cases[i].read.spotter, read[i].spotter);
    EXPECT_EQ(cases[i].read.frequency, read[i].frequency);
    EXPECT_EQ(cases[i].read.callsign, read[i].callsign);
    EXPECT_EQ(cases[i].read.comment, read[i].comment);
    EXPECT_EQ(cases[i].read.time, read[i].time);
  }

  std::string empty = spotsvc::RenderPage({});
  // Even an empty page keeps the block's closing, and reading it gives no lines.
  EXPECT_NE(std::string::npos, empty.find("<br><br></pre>"));
  EXPECT_TRUE(ReadPage(empty).empty());
}

TEST(SpotServicePage, ChangesOverTimeWithEveryPageAndWithPostings) {
  spotsvc::SpotService service;
  ASSERT_TRUE(service.Start());
  zv::HttpClient client;
  auto page = [&](int count) {
    return ReadPage(client.Get(service.BaseUrl() + "/DxSpots.aspx?count=" + std::to_string(count) + "&range=1"));
  };

  // With interval 0, the 60 spots stay put. A count above 60 gives all of them, and a count of 0
  // gives none.
  service.SetNewSpotInterval(0);
  auto first = page(7);
  ASSERT_EQ(7u, first.size());
  EXPECT_EQ(60u, page(500).size()) << "all the spots there are";
  EXPECT_EQ(0u, page(0).size());

  service.SetNewSpotsPerPage(2);
  auto next = page(7);
  // Two new spots per fetch push the earlier ones down two places: first[0] becomes next[2], and
  // first[4] becomes next[6].
  EXPECT_EQ(first[0].callsign, next[2].callsign) << "two new spots on top";
  EXPECT_EQ(first[4].callsign, next[6].callsign);

  // New spots are switched off, so the posting alone decides the top line.
  service.SetNewSpotsPerPage(0);
  client.Get(service.BaseUrl() + "/SendSpot.aspx?callSign=R3ABC&dxCallSign=ZZ9ZZZ&frequency=14025.0&info=CQ%20test");
  auto posted = page(1);
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ("R3ABC", posted[0].spotter);
  EXPECT_EQ("ZZ9ZZZ", posted[0].callsign);
  EXPECT_EQ("CQ test", posted[0].comment);

  service.SetNewSpotInterval(100);
  page(1);
  Sleep(450);
  auto later = page(10);
  size_t newer = 0;
  while (newer < later.size() && later[newer].callsign != "ZZ9ZZZ") ++newer;
  EXPECT_GE(newer, 4u) << "a spot every 100 ms";
  EXPECT_LE(newer, 6u);
}

}  // namespace
