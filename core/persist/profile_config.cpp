/*
 * Publishes the profile settings for the XML store, and builds the host's per-user folder and the
 * executable's base name. ListProperties registers each field under its element name in a fixed
 * order, which is the order Save writes. Loading matches elements by name, ignoring ASCII case.
 * Every registration captures this object by reference, so a list from Properties() must not
 * outlive it.
 */
#include "profile_config.h"

namespace zv {


void TProfileConfig::ListProperties(PropertyList& out) {
  // Keeps the rule that ancestors' properties come first in the list.
  TKivClass::ListProperties(out);
  // Each name string is the element name in the file. Renaming one leaves existing files' values
  // unread. A new name must differ from every other name ignoring ASCII case, since Find returns
  // the first match.
  out.Add(PropertyField("AutoSrcInCallBook", AutoSrcInCallBook));
  out.Add(PropertyField("AutocreateBackup", AutocreateBackup));
  out.Add(PropertyField("BackupPath", BackupPath));
  out.Add(PropertyField("SearchAllLogs", SearchAllLogs));
  out.Add(PropertyField("AutoSaveWindows", AutoSaveWindows));
  out.Add(PropertyField("ShowInfoWindowTime", ShowInfoWindowTime));
  out.Add(PropertyField("EnableMemoryOptimization", EnableMemoryOptimization));
  out.Add(PropertyField("PixelsPerInch", PixelsPerInch));
  out.Add(PropertyField("EnabledPTT", EnabledPTT));
  out.Add(PropertyField("EnabledTxOnCW", EnabledTxOnCW));
  out.Add(PropertyField("EnabledTxOnPlay", EnabledTxOnPlay));
  out.Add(PropertyField("COMPortNumber", COMPortNumber));
  out.Add(PropertyField("COMPinTxIndex", COMPinTxIndex));
  out.Add(PropertyField("COMPinCWIndex", COMPinCWIndex));
  out.Add(PropertyField("TxDelay", TxDelay));
  out.Add(PropertyField("LPTPortNumber", LPTPortNumber));
  out.Add(PropertyField("LPTPortAddress", LPTPortAddress));
  out.Add(PropertyField("LPTStdAddress", LPTStdAddress));
  out.Add(PropertyField("EnabledAntMng", EnabledAntMng));
  out.Add(PropertyField("AutoSwitch", AutoSwitch));
  out.Add(PropertyField("AutoRotate", AutoRotate));
  out.Add(PropertyField("AntConfigIndex", AntConfigIndex));
  // AntDeadZonePosic is int16_t, so a file value above 32767 wraps when stored; for example, 40000
  // becomes -25536.
  out.Add(PropertyField("AntDeadZonePosic", AntDeadZonePosic));
  out.Add(PropertyField("AntAzimutPark", AntAzimutPark));
  out.Add(PropertyField("AntCommType", AntCommType));
  out.Add(PropertyField("AntRotType", AntRotType));
  // The uint16_t fields get unsigned kinds, and a file value is stored in the field's width, so -1
  // read into AntCOMPort1 becomes 65535.
  out.Add(PropertyField("AntCOMPort1", AntCOMPort1));
  out.Add(PropertyField("AntCOMBaudRate1", AntCOMBaudRate1));
  out.Add(PropertyField("AntCOMDatabits1", AntCOMDatabits1));
  out.Add(PropertyField("AntCOMParity1", AntCOMParity1));
  out.Add(PropertyField("AntCOMStopbits1", AntCOMStopbits1));
  out.Add(PropertyField("AntCOMFlowControl1", AntCOMFlowControl1));
  out.Add(PropertyField("AntCOMPort2", AntCOMPort2));
  out.Add(PropertyField("AntCOMBaudRate2", AntCOMBaudRate2));
  out.Add(PropertyField("AntCOMDatabits2", AntCOMDatabits2));
  out.Add(PropertyField("AntCOMParity2", AntCOMParity2));
  out.Add(PropertyField("AntCOMStopbits2", AntCOMStopbits2));
  out.Add(PropertyField("AntCOMFlowControl2", AntCOMFlowControl2));
  out.Add(PropertyField("NameFromClbk", NameFromClbk));
  out.Add(PropertyField("QTHFromClbk", QTHFromClbk));
  out.Add(PropertyField("ViewToMapF2", ViewToMapF2));
  out.Add(PropertyField("AudioInDevNum", AudioInDevNum));
  out.Add(PropertyField("AudioOutDevNum", AudioOutDevNum));
  out.Add(PropertyField("AnaliserInDevNum", AnaliserInDevNum));
  out.Add(PropertyField("CWOutDevNum", CWOutDevNum));
  out.Add(PropertyField("BandIndex", BandIndex));
  out.Add(PropertyField("ModeIndex", ModeIndex));
  out.Add(PropertyField("BandName", BandName));
  out.Add(PropertyField("ModeName", ModeName));
  // PluginsDataPath has no field of its own, so its property is built by hand: reading computes
  // the path, and writing only records the loaded text.
  PropertyInfo pluginsDataPath;
  pluginsDataPath.name = "PluginsDataPath";
  pluginsDataPath.kind = PropKind::String;
  pluginsDataPath.read = [this] {
    PropValue v;
    // Save therefore always writes the path derived from the app-data source. For example,
    // "C:\Data" gives "C:\Data\Plugins Data", and with no source set the result is just "\Plugins
    // Data".
    v.text = PluginsDataPath();
    return v;
  };
  pluginsDataPath.write = [this](const PropValue& v) { pluginsDataPathWritten_ = v.text; };
  out.Add(std::move(pluginsDataPath));
  out.Add(PropertyField("FontName", FontName));
  out.Add(PropertyField("FontSize", FontSize));
  // FontStyle goes through OrdinalField with kind Set, because PropertyField would deduce UInt8
  // from its uint8_t type. The stored number is the bit mask, so bold plus italic gives 3.
  out.Add(OrdinalField("FontStyle", PropKind::Set, FontStyle));
  out.Add(PropertyField("FontColor", FontColor));
  out.Add(PropertyField("InsertColor", InsertColor));
  out.Add(PropertyField("SelectedColor", SelectedColor));
  out.Add(PropertyField("DistanceSelectedColor", DistanceSelectedColor));
  out.Add(PropertyField("DistanceSelected", DistanceSelected));
  out.Add(PropertyField("AlwaysDistanceSelected", AlwaysDistanceSelected));
  out.Add(PropertyField("ToolbarStyle", ToolbarStyle));
  out.Add(PropertyField("ImageStyle", ImageStyle));
  out.Add(PropertyField("InternalExplorer", InternalExplorer));
  out.Add(PropertyField("InternalMailClient", InternalMailClient));
  out.Add(PropertyField("Operator", Operator));
  out.Add(PropertyField("MyName", MyName));
  out.Add(PropertyField("MyCity", MyCity));
  // MyLat and MyLon are the only Float properties here, and they are written with the storage's
  // decimal separator.
  out.Add(PropertyField("MyLat", MyLat));
  out.Add(PropertyField("MyLon", MyLon));
  out.Add(PropertyField("MyGridSquare", MyGridSquare));
  out.Add(PropertyField("MyCQ", MyCQ));
  out.Add(PropertyField("MyITU", MyITU));
  out.Add(PropertyField("MyIOTA", MyIOTA));
  out.Add(PropertyField("TxPWR", TxPWR));
  out.Add(PropertyField("MyRig", MyRig));
  out.Add(PropertyField("MyCnty", MyCnty));
  out.Add(PropertyField("QSLMsg", QSLMsg));
  out.Add(PropertyField("QSLRColor", QSLRColor));
  out.Add(PropertyField("QSLSColor", QSLSColor));
  out.Add(PropertyField("QSLRSColor", QSLRSColor));
  out.Add(PropertyField("DBType", DBType));
  out.Add(PropertyField("DBPath", DBPath));
  out.Add(PropertyField("DBIndexFilePath", DBIndexFilePath));
  out.Add(PropertyField("DBTableName", DBTableName));
  out.Add(PropertyField("DBPassword", DBPassword));
  out.Add(PropertyField("DBUserName", DBUserName));
  out.Add(PropertyField("DBName", DBName));
  out.Add(PropertyField("DBQTH", DBQTH));
  out.Add(PropertyField("GPSEnable", GPSEnable));
  out.Add(PropertyField("GPSCOMPort", GPSCOMPort));
  out.Add(PropertyField("GPSCOMBaudRate", GPSCOMBaudRate));
  out.Add(PropertyField("GPSCOMDatabits", GPSCOMDatabits));
  out.Add(PropertyField("GPSCOMParity", GPSCOMParity));
  out.Add(PropertyField("GPSCOMStopbits", GPSCOMStopbits));
  out.Add(PropertyField("GPSCOMFlowControl", GPSCOMFlowControl));
  out.Add(PropertyField("GPSAutoSaveInConfig", GPSAutoSaveInConfig));
  out.Add(PropertyField("eQSLLogin", eQSLLogin));
  out.Add(PropertyField("eQSLPSW", eQSLPSW));
  out.Add(PropertyField("eAllowDownloadQSLImage", eAllowDownloadQSLImage));
  out.Add(PropertyField("eQSLAutoCheck", eQSLAutoCheck));
  out.Add(PropertyField("ProxyHost", ProxyHost));
  out.Add(PropertyField("ProxyPort", ProxyPort));
  out.Add(PropertyField("ProxyLogin", ProxyLogin));
  out.Add(PropertyField("ProxyPsw", ProxyPsw));
  out.Add(PropertyField("ProxyEnable", ProxyEnable));
  out.Add(PropertyField("ProxyBasicAuthentication", ProxyBasicAuthentication));
  out.Add(PropertyField("GQSLLogin", GQSLLogin));
  out.Add(PropertyField("GQSLPSW", GQSLPSW));
  out.Add(PropertyField("gAllowDownloadQSLImage", gAllowDownloadQSLImage));
  out.Add(PropertyField("gQSLAutoCheck", gQSLAutoCheck));
  out.Add(PropertyField("LoTwLogin", LoTwLogin));
  out.Add(PropertyField("LoTwPSW", LoTwPSW));
  out.Add(PropertyField("LoTwAutoCheck", LoTwAutoCheck));
  // Save writes the entries in this order. A file's elements may come in any order, because each
  // one is looked up by name.
  out.Add(PropertyField("ServerReadTimeout", ServerReadTimeout));
}

std::string ProfileAppDataFolder(const std::string& appDataPath, const std::string& hostExeBaseName) {
  // This is plain concatenation: a trailing backslash on appDataPath gives a doubled one, and an
  // empty base name leaves the path ending in a backslash.
  return appDataPath + "\\Brennic\\" + hostExeBaseName;
}

std::string HostExeBaseName(const std::string& exePath) {
  // Both kinds of slash count as separators; without either, the whole path is the name.
  const size_t cut = exePath.find_last_of("\\/");
  const std::string name = cut == std::string::npos ? exePath : exePath.substr(cut + 1);
  // Example: "C:\Host\host.exe" gives "host". "a.ex", or any name of four characters or fewer,
  // gives an empty string. The last four characters are cut whatever they are.
  return name.size() <= 4 ? std::string() : name.substr(0, name.size() - 4);
}

}  // namespace zv
