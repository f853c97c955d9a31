// The host's "Options…" command: an item of the main window's menu that calls the plug-in's
// TambShowOptionsDialog with the main window, and the program's --options run of the same.
#pragma once

#include <windows.h>

#include <string>

namespace hostkit {
class Host;
class PluginModule;
}  // namespace hostkit

namespace standin {

// Gives the host's main window a menu "Plug-in" with the item "Options…" while the object
// exists. The plug-in data folder (the application-data folder durerod.dll reports, then
// "\Brennic\Harvane\Plugins Data\ZEDeveze") is made when it is missing, as an installation has it.
class OptionsCommand {
 public:
  OptionsCommand(hostkit::Host& host, hostkit::PluginModule& plugin);
  ~OptionsCommand();
  OptionsCommand(const OptionsCommand&) = delete;
  OptionsCommand& operator=(const OptionsCommand&) = delete;

  // The command itself, as the menu item runs it: returns when the dialog is closed.
  void Run();

  // --options: the dialog through Run; once it is on screen a PNG of it is written to
  // `screenshot`, and with `answer` "ok" or "cancel" the stand-in closes it that way (otherwise
  // the operator does). Prints where the picture went and the values in the settings file after
  // the dialog. False when the dialog did not appear.
  bool RunAndReport(const std::string& screenshot, const std::string& answer);

  // The settings file the dialog reads and writes (code page 1251); empty when durerod.dll
  // reports no folder.
  static std::string SettingsFile();

 private:
  static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

  hostkit::Host& host_;
  hostkit::PluginModule& plugin_;
  HMENU menu_ = nullptr;
  WNDPROC hostProc_ = nullptr;
};

}  // namespace standin
