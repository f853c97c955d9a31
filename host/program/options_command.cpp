/*
 * Puts a "Plug-in" menu with an "Options…" item on the host's main window and subclasses that
 * window, so the item's command reaches Run, which opens the plug-in's options dialog. The
 * constructor also creates the folders of the settings file. SettingsFile gets that file's path
 * from a library export, loading the library on each call. RunAndReport drives the same command
 * through a dialog driver that captures the dialog and, if asked, closes it, then prints where the
 * capture went and the Interval and RecordCount read back from the file. MainWindowProc reaches
 * the object only through g_command, which holds the most recently constructed object.
 */
#include "options_command.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/kit/file_bytes.h"
#include "host/kit/host.h"
#include "host/kit/host_text.h"
#include "host/kit/options_dialog.h"
#include "host/kit/plugin_module.h"
#include "host/kit/screen_capture.h"

namespace standin {

namespace {

// Command identifier of the menu item; MainWindowProc compares it with the low word of
// WM_COMMAND's wParam.
constexpr UINT_PTR kOptionsItem = 40001;
OptionsCommand* g_command = nullptr;  // the one menu of the one main window

// Converts to UTF-8 before writing, and flushes so each report line is out before the next step
// runs.
void Print(const std::string& cp1251) {
  const std::string utf8 = hostkit::Cp1251ToUtf8(cp1251);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

// Creates every folder along the path but not the last component. The search starts at index 3 to
// skip the drive root, so "C:\a\b\c.xml" creates "C:\a" and then "C:\a\b". Failures, such as a
// folder that already exists, are ignored.
void MakeFolders(const std::string& path) {
  for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryW(hostkit::Cp1251ToWide(path.substr(0, at)).c_str(), nullptr);
}

// The text of the element `name` in the settings file's bytes; "-" when it has none.
std::string ElementText(const std::string& xml, const std::string& name) {
  // Only an opening tag followed by a space (one with attributes) is found. In <Interval
  // type="Integer">1000</Interval>, the '>' after that tag and the closing tag bound "1000".
  const size_t open = xml.find("<" + name + " ");
  const size_t start = open == std::string::npos ? open : xml.find('>', open);
  const size_t end = start == std::string::npos ? start : xml.find("</" + name + ">", start);
  return end == std::string::npos ? "-" : xml.substr(start + 1, end - start - 1);
}

}  // namespace

OptionsCommand::OptionsCommand(hostkit::Host& host, hostkit::PluginModule& plugin) : host_(host), plugin_(plugin) {
  const std::string file = SettingsFile();
  // An empty path, meaning no folder was reported, leaves the disk untouched.
  if (!file.empty()) MakeFolders(file);
  HMENU items = CreatePopupMenu();
  AppendMenuW(items, MF_STRING, kOptionsItem, L"&Options\u2026");
  menu_ = CreateMenu();
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(items), L"&Plug-in");
  SetMenu(host_.MainWindow(), menu_);
  // Set before the window procedure is replaced, because messages can reach MainWindowProc as soon
  // as SetWindowLongPtrW returns.
  g_command = this;
  // SetWindowLongPtrW returns the previous procedure; every message except the Options command is
  // passed on to it.
  hostProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(host_.MainWindow(), GWLP_WNDPROC,
                                                          reinterpret_cast<LONG_PTR>(&OptionsCommand::MainWindowProc)));
}

OptionsCommand::~OptionsCommand() {
  // The host's procedure is put back only while the window still exists. g_command is cleared
  // after that, so no message reaches MainWindowProc while it is null.
  if (IsWindow(host_.MainWindow())) {
    SetWindowLongPtrW(host_.MainWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostProc_));
    SetMenu(host_.MainWindow(), nullptr);
  }
  DestroyMenu(menu_);
  g_command = nullptr;
}

LRESULT CALLBACK OptionsCommand::MainWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  OptionsCommand* self = g_command;
  // A high word of 0 marks a command that came from a menu.
  if (message == WM_COMMAND && HIWORD(w) == 0 && LOWORD(w) == kOptionsItem) {
    self->Run();
    return 0;
  }
  return CallWindowProcW(self->hostProc_, window, message, w, l);
}

void OptionsCommand::Run() { plugin_.ShowOptionsDialog(host_.MainWindow()); }

bool OptionsCommand::RunAndReport(const std::string& screenshot, const std::string& answer) {
  bool saved = false;
  hostkit::OptionsDialogDriver driver(
      host_.UiThread(),
      [&](hostkit::OptionsDialog& dialog) {
        // A fixed half-second wait for the dialog to be painted before it is captured.
        Sleep(500);  // painted
        // The client area: without a window manager (Xvfb) nobody draws the caption.
        saved = hostkit::SavePng(hostkit::CaptureWindow(dialog.Window(), true), screenshot);
        if (answer == "ok") dialog.Click(dialog.OkButton());
        if (answer == "cancel") dialog.Click(dialog.CancelButton());
        // With any non-empty answer the callback returns after the capture; an answer other than
        // "ok" or "cancel" clicks nothing. With no answer it waits in one-second steps until the
        // operator closes the dialog.
        if (!answer.empty()) return;
        while (!dialog.WaitClosed(1000)) {
        }
      });
  // Run blocks until the dialog closes; Found, saved and the settings file are only examined after
  // that.
  Run();
  if (!driver.Found()) {
    Print("  the options dialog did not appear\n");
    return false;
  }
  Print("  screenshot of the dialog: " + (saved ? screenshot : std::string("not written")) + "\n");
  const std::string file = SettingsFile();
  const std::string bytes = file.empty() ? std::string() : hostkit::ReadFileBytes(hostkit::Cp1251ToWide(file));
  Print("  settings file " + (file.empty() ? std::string("(no application-data folder)") : file) + ": " +
        (bytes.empty() ? std::string("not written")
                       : "Interval " + ElementText(bytes, "Interval") + ", RecordCount " +
                             ElementText(bytes, "RecordCount")) +
        "\n");
  return true;
}

std::string OptionsCommand::SettingsFile() {
  // The library is loaded and freed on each call. The path is copied out of buffer only after
  // FreeLibrary, and buffer is local, so nothing of the library is used after it is freed.
  HMODULE library = LoadLibraryA("durerod.dll");
  if (!library) return std::string();
  using AppDataPathFn = int16_t(__stdcall*)(HWND, char*);
  auto entry = reinterpret_cast<AppDataPathFn>(reinterpret_cast<void*>(GetProcAddress(library, "fsGetAppDataPath")));
  // Zero-filled, so a call that writes nothing leaves an empty string, which counts as no folder.
  char buffer[262] = {};
  // The export takes a window handle and a buffer and returns nonzero on success.
  const bool found = entry && entry(nullptr, buffer) != 0;
  FreeLibrary(library);
  if (!found || !buffer[0]) return std::string();
  return std::string(buffer) + "\\Brennic\\Harvane\\Plugins Data\\ZEDeveze\\configuration.xml";
}

}  // namespace standin
