// What a refresh needs of the host, in plain types. The Windows layer adapts the host's
// interfaces to it; any method may throw (a host failure becomes an exception), and a refresh
// catches everything at its boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// What the host's callsign lookup tells of a callsign.
struct CallsignInfo {
  std::string country;
  std::string dxcc;
  std::string continent;
  std::string distance;  // decimal text, read as a whole number
  double azimuth = 0;    // degrees
};

// A table of the host's with a nesting display-suspension counter (the band map's).
class HostTable {
 public:
  virtual bool IsActive() = 0;
  virtual void DisableControls() = 0;
  virtual void EnableControls() = 0;

 protected:
  ~HostTable() = default;
};

// The latest spot handed over (TSpotData), in this field order.
struct SpotData {
  std::string frequency;
  std::string band;
  std::string id;
  std::string mode;
  std::string utc;  // the whole time text, separator included
  std::string callsign;
  std::string country;
  std::string comment;
  bool newDxcc = false;
  bool newCont = false;
};

class RefreshHost {
 public:
  // Which of the host's services are there.
  virtual bool HasApplication() = 0;
  virtual bool HasReference() = 0;
  virtual bool HasLog() = 0;
  virtual bool HasBandMap() = 0;
  virtual bool HasAlerts() = 0;

  // The host panel now shown is the plug-in's own.
  virtual bool IsOwnPanelActive() = 0;

  // Reference service.
  virtual bool GetModeAndBand(std::int32_t kHz, std::string& mode, std::string& band) = 0;
  virtual bool LookupCallsign(std::string_view callsign, CallsignInfo& info) = 0;
  // Application and log services.
  virtual std::int32_t GetCurrentLogId() = 0;
  virtual void GetWorkedStatus(std::string_view continent, std::string_view dxcc,
                               std::int32_t logId, bool& continentWorked, bool& dxccWorked) = 0;
  virtual bool IsBusy() = 0;

  // Panels service.
  virtual bool IsBandShown(std::string_view band) = 0;
  virtual void EndSpotUpdate() = 0;
  virtual void SetStatusText(std::string_view text) = 0;
  virtual void RefreshView() = 0;
  // The host's main window is the active window of the calling thread.
  virtual bool IsMainFormActive() = 0;

  // Band-map service (asked only when HasBandMap()).
  virtual HostTable* GetBandMapTable() = 0;  // may be null
  virtual void AddSpot(std::string_view id, std::string_view mode, std::string_view callsign,
                       std::string_view dxcc, std::string_view continent, std::int32_t distance,
                       std::int32_t azimuth) = 0;
  virtual bool IsAzimuthLocked() = 0;
  virtual void SetAzimuthText(std::string_view text) = 0;

  // Alert service (asked only when HasAlerts()).
  virtual void NewSpot(const SpotData& spot) = 0;

 protected:
  ~RefreshHost() = default;
};

}  // namespace zv
