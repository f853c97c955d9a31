/*
 * Answers worked-before questions from a fixed table of contacts, each tagged with its log number,
 * DXCC main prefix and continent.
 */
#include "work_log.h"

namespace hostkit {
namespace {

struct Contact {
  int32_t logId;
  const char* callsign;
  const char* dxcc;
  const char* continent;
};

const Contact kLog[] = {
    {1, "UA3AA", "UA", "EU"},    {1, "RW3XZ", "UA", "EU"},   {1, "DL1ABC", "DL", "EU"},
    {1, "G3XYZ", "G", "EU"},     {1, "F5ABC", "F", "EU"},    {1, "OH2BH", "OH", "EU"},
    {1, "SP5ZZ", "SP", "EU"},    {1, "UR5AA", "UR", "EU"},   {1, "OK1XX", "OK", "EU"},
    {1, "I2ABC", "I", "EU"},     {1, "EA3AA", "EA", "EU"},   {1, "RA9AA", "UA9", "AS"},
    {1, "UN7AB", "UN", "AS"},    {1, "JA1ABC", "JA", "AS"},  {1, "4X4AA", "4X", "AS"},
    {1, "W1AW", "K", "NA"},      {1, "VE3AA", "VE", "NA"},   {2, "DL2AA", "DL", "EU"},
    {2, "UA1AA", "UA", "EU"},    {2, "ES1AA", "ES", "EU"},
};

}  // namespace

void WorkedStatus(const std::string& continent, const std::string& dxcc, int32_t logId,
                  bool& continentWorked, bool& dxccWorked) {
  // Both flags are reset first, then set independently by scanning only the rows of logId; an
  // empty continent or dxcc never matches. For ("AS", "UN", 2) both stay false, because log 2
  // holds only EU rows.
  continentWorked = false;
  dxccWorked = false;
  for (const Contact& c : kLog) {
    if (c.logId != logId) continue;
    if (!continent.empty() && continent == c.continent) continentWorked = true;
    if (!dxcc.empty() && dxcc == c.dxcc) dxccWorked = true;
  }
}

}  // namespace hostkit
