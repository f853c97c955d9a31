// TProfileConfig: the host's settings for its current profile, read once when the module loads
// and never written back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kiv_class.h"

namespace zv {

class TProfileConfig : public TKivClass {
 public:
  explicit TProfileConfig(SettingsStorage& storage) : TKivClass(storage) {}

  std::string ProfileName;    // first output of the profile query, kept only
  std::string ProfileFolder;  // AppDataFolder followed by the profile's folder fragment

  // Where PluginsDataPath takes AppDataFolder from, asked at each reading (none: empty).
  void SetAppDataFolderSource(std::function<std::string()> source) { appDataFolder_ = std::move(source); }
  // AppDataFolder + "\Plugins Data", whatever was written to the property.
  std::string PluginsDataPath() const {
    return (appDataFolder_ ? appDataFolder_() : std::string()) + "\\Plugins Data";
  }

  void ListProperties(PropertyList& out) override;

  bool AutoSrcInCallBook = true;
  bool AutocreateBackup = false;
  std::string BackupPath;
  bool SearchAllLogs = true;
  bool AutoSaveWindows = true;
  int32_t ShowInfoWindowTime = 5000;
  bool EnableMemoryOptimization = false;
  int32_t PixelsPerInch = 96;
  bool EnabledPTT = false;
  bool EnabledTxOnCW = false;
  bool EnabledTxOnPlay = false;
  int32_t COMPortNumber = 0;
  uint32_t COMPinTxIndex = 0;
  uint32_t COMPinCWIndex = 0;
  int32_t TxDelay = 200;
  int32_t LPTPortNumber = 0;
  uint32_t LPTPortAddress = 888;
  bool LPTStdAddress = true;
  bool EnabledAntMng = false;
  bool AutoSwitch = false;
  bool AutoRotate = false;
  int32_t AntConfigIndex = 0;
  int16_t AntDeadZonePosic = 0;
  int32_t AntAzimutPark = 0;
  int32_t AntCommType = 0;
  int32_t AntRotType = 0;
  uint16_t AntCOMPort1 = 0;
  uint16_t AntCOMBaudRate1 = 6;
  uint16_t AntCOMDatabits1 = 4;
  uint16_t AntCOMParity1 = 0;
  uint16_t AntCOMStopbits1 = 0;
  uint16_t AntCOMFlowControl1 = 0;
  uint16_t AntCOMPort2 = 0;
  uint16_t AntCOMBaudRate2 = 6;
  uint16_t AntCOMDatabits2 = 4;
  uint16_t AntCOMParity2 = 0;
  uint16_t AntCOMStopbits2 = 0;
  uint16_t AntCOMFlowControl2 = 0;
  bool NameFromClbk = true;
  bool QTHFromClbk = true;
  bool ViewToMapF2 = false;
  int32_t AudioInDevNum = 0;
  int32_t AudioOutDevNum = 0;
  int32_t AnaliserInDevNum = -1;
  int32_t CWOutDevNum = -1;
  int32_t BandIndex = 1;
  int32_t ModeIndex = 0;
  std::string BandName = "1.8 \xCC\xC3\xF6";  // "1.8 МГц"
  std::string ModeName = "SSB";
  std::string FontName = "MS Sans Serif";
  int32_t FontSize = 8;
  uint8_t FontStyle = 0;  // set: bold 0, italic 1, underline 2, strike-out 3
  int32_t FontColor = 0;
  int32_t InsertColor = 16771515;
  int32_t SelectedColor = 13303754;
  int32_t DistanceSelectedColor = 13553407;
  int32_t DistanceSelected = 0;
  bool AlwaysDistanceSelected = false;
  int32_t ToolbarStyle = 0;
  std::string ImageStyle = "\xCF\xEE \xF3\xEC\xEE\xEB\xF7\xE0\xED\xE8\xFE";  // "По умолчанию"
  bool InternalExplorer = false;
  bool InternalMailClient = false;
  std::string Operator;
  std::string MyName;
  std::string MyCity;
  double MyLat = 16777215.0;
  double MyLon = 16777215.0;
  std::string MyGridSquare;
  std::string MyCQ;
  std::string MyITU;
  std::string MyIOTA;
  std::string TxPWR;
  std::string MyRig;
  std::string MyCnty;
  std::string QSLMsg;
  int32_t QSLRColor = 536870911;  // no colour
  int32_t QSLSColor = 536870911;
  int32_t QSLRSColor = 536870911;
  int32_t DBType = 0;
  std::string DBPath;
  std::string DBIndexFilePath;
  std::string DBTableName;
  std::string DBPassword;
  std::string DBUserName;
  std::string DBName;
  std::string DBQTH;
  bool GPSEnable = false;
  uint16_t GPSCOMPort = 0;
  uint16_t GPSCOMBaudRate = 5;
  uint16_t GPSCOMDatabits = 4;
  uint16_t GPSCOMParity = 0;
  uint16_t GPSCOMStopbits = 0;
  uint16_t GPSCOMFlowControl = 0;
  bool GPSAutoSaveInConfig = true;
  std::string eQSLLogin;
  std::string eQSLPSW;
  bool eAllowDownloadQSLImage = true;
  bool eQSLAutoCheck = false;
  std::string ProxyHost;
  int32_t ProxyPort = 0;
  std::string ProxyLogin;
  std::string ProxyPsw;
  bool ProxyEnable = false;
  bool ProxyBasicAuthentication = false;
  std::string GQSLLogin;
  std::string GQSLPSW;
  bool gAllowDownloadQSLImage = true;
  bool gQSLAutoCheck = false;
  std::string LoTwLogin;
  std::string LoTwPSW;
  bool LoTwAutoCheck = false;
  int32_t ServerReadTimeout = 20000;

 private:
  std::function<std::string()> appDataFolder_;
  std::string pluginsDataPathWritten_;  // what Load wrote; reading does not use it
};

// The host's per-user folder: appDataPath + "\Brennic\" + hostExeBaseName.
std::string ProfileAppDataFolder(const std::string& appDataPath, const std::string& hostExeBaseName);
// An executable's file name without its folder and without its last four characters
// (a three-letter extension and its dot).
std::string HostExeBaseName(const std::string& exePath);

}  // namespace zv
