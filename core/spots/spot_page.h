// The service's spots page: cutting the block of spot lines out of it, splitting the block into
// lines, cleaning each line's HTML and reading its fixed columns. Bytes in code page 1251 as the
// page gives them; every failure to find an expected marker raises ClusterError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A larger page fails the refresh instead of being read.
inline constexpr std::size_t kMaxPageBytes = std::size_t{8} << 20;
// The spot lines of a page a refresh takes; the rest are left out.
inline constexpr std::size_t kMaxSpotLines = 10000;

// The text after the first "<br>" at or after the first "<pre>", up to the first "<br>" found
// from 20 characters before the first "</pre>"; empty when that end lies before the start.
std::string_view CutSpotBlock(std::string_view page);

// The block's lines, each ended by CR LF, a lone LF or a lone CR (text after the last break is
// one more line). Lines that are empty or hold only bytes of value 32 or less are left out, so a
// block with CR LF endings gives the same lines as one with LF. `lines` is cleared first. At most
// `most` lines are taken; true when the block holds more.
bool SplitSpotLines(std::string_view block, std::vector<std::string_view>& lines,
                    std::size_t most = static_cast<std::size_t>(-1));

// Cleans a line in place: everything up to and including the first ">" goes; then, ignoring ASCII
// letter case, each over the whole line left to right without rescanning what it put in, "</A>"
// is deleted, "&lt;" becomes "<", "&gt;" becomes ">", "v&amp;#228;", "h&amp;#228;" and "&quot;"
// are deleted; then the text from the first "<" up to the next ">" (the ">" stays) is deleted.
void CleanSpotLine(std::string& line);
// The same for a line given as it stands, the result in `out` (its storage reused).
void CleanSpotLine(std::string_view line, std::string& out);

// The five texts of one spot line, as views into the cleaned line they were read from: valid
// while that line is neither changed nor freed. Each is trimmed of bytes of value 32 or less at
// both ends, and every byte below 32 left inside it is a space.
struct SpotColumns {
  std::string_view spotter;    // columns 1-10, trimmed, every "-@" deleted
  std::string_view frequency;  // columns 11-23, trimmed
  std::string_view callsign;   // columns 25-36, trimmed
  std::string_view comment;    // columns 36-71, trimmed
  std::string_view time;       // columns 72-76, trimmed, time separator put in after two characters
};

// Reads the columns of a cleaned line. The line is changed to hold them as they are read: the
// spotter's "-@" are deleted within its column, and the line ends after the time column with the
// time separator put in.
void ReadSpotColumns(std::string& cleaned, char timeSeparator, SpotColumns& out);

// CleanSpotLine of `line` into `work`, then ReadSpotColumns of `work`: the columns are views into
// `work`.
void ParseSpotLine(std::string_view line, char timeSeparator, std::string& work, SpotColumns& out);

// The frequency text of a spot (kilohertz with one decimal) in whole kilohertz: blank text gives
// 0; otherwise every "." is deleted and the rest, read as an optional sign and digits (1 when it
// does not read so), is divided by 10 and truncated.
std::int32_t FrequencyToKHz(std::string_view text);

}  // namespace zv
