// The host's plug-in loader: the lifecycle through the six entry points, the record of every
// call in both directions, and the plug-in's error exception continued as a host would.
#include <gtest/gtest.h>

#include "host/kit/host.h"
#include "host/kit/host_text.h"
#include "host/kit/plugin_module.h"

using namespace zv;

using namespace hostkit;

TEST(PluginModule, RunsTheLifecycleAndContinuesTheErrorException) {
  // The count is taken before the scope opens, so the comparison at the end also covers blocks
  // freed by the destructors of the plug-in loader and the host.
  int32_t blocks = MemLiveBlocks();
  {
    Host host;
    PluginModule plugin(host);
    ASSERT_TRUE(plugin.Load("fake_plugin.dll")) << plugin.Error();
    EXPECT_EQ(plugin.GetVersion(), 57);
    EXPECT_STREQ(plugin.GetInfo().Description, "\xD4\xE5\xE9\xEA");

    zv::THostContext* context = host.Context();
    // Run gets the host's context and the integer 4. The panel that the plug-in creates during
    // this call becomes the host's active panel, and the handle Run returns must be that same
    // panel's window.
    HWND window = plugin.Run(context, 4);
    HWND panel = host.ActivePanel();
    EXPECT_EQ(window, panel);
    EXPECT_EQ(host.PanelCaption(panel), "Fake");

    EXPECT_EQ(plugin.SendNotify(9, 9), 0);  // raised, continued, neutral result
    // One raise must leave exactly one recorded message, holding the text the plug-in gave.
    ASSERT_EQ(plugin.RaisedErrors().size(), 1u);
    EXPECT_EQ(plugin.RaisedErrors()[0], "fake plug-in error");
    // SwitchPanel shows in the log as SetActiveDataSet followed by a second TambSendNotify, and
    // only after it can the host read the plug-in's table.
    EXPECT_EQ(plugin.SwitchPanel(panel), 0);
    std::vector<std::vector<std::string>> rows = host.ReadActiveTable({"Call", "UTC"});
    std::vector<std::vector<std::string>> expectedRows = {
        {"DL1ABC", "12:01"}, {"JA1XYZ", "12:02"}, {"VK2AA", "12:03"}};
    EXPECT_EQ(rows, expectedRows);  // the host reads the plug-in's table row by row

    // Release makes the plug-in destroy its panel, so the handle is no longer a window. Unload
    // then frees the library.
    plugin.Release();
    EXPECT_FALSE(IsWindow(panel));
    plugin.Unload();
    EXPECT_FALSE(plugin.Loaded());

    // AddRef and Release calls are left out of the order because their number is not fixed.
    // ExtraReferences at the end checks that they balance.
    std::vector<std::string> order;
    for (const CallRecord& c : host.Log().Calls())
      if (c.method.find(".AddRef") == std::string::npos && c.method.find(".Release") == std::string::npos)
        order.push_back(c.method);
    std::vector<std::string> expected = {
        "LoadLibrary",      "TambGetVersion",           "TambGetInfo",
        "IHostPanels.CreatePanel", "IHostPanels.GetPanelControl", "Ctl(Panel \"Fake\").GetHandle",
        "TambRun",          "RaiseException",           "TambSendNotify",
        "IHostPanels.SetActiveDataSet", "TambSendNotify", "IHostPanels.GetActivePanel", "Ctl(Panel \"Fake\").GetHandle",
        "IHostPanels.DestroyPanel", "TambRelease",      "FreeLibrary"};
    EXPECT_EQ(order, expected);
    // The log writes Run's arguments as the context pointer in hex and then the integer, which
    // ties the logged call to the exact context that was passed.
    EXPECT_EQ(host.Log().Calls("TambRun")[0].args, Hex(context) + ", 4");
    // Every logged call, in either direction, must have run on the host's user-interface thread.
    EXPECT_TRUE(host.Log().CallsOffThread(host.UiThread()).empty());
    EXPECT_EQ(host.ExtraReferences(), 0);
  }
  EXPECT_EQ(MemLiveBlocks(), blocks);
}

// Both failures go through LoadLibrary, so the count is 2. The first module loads but lacks
// TambGetVersion, and the second cannot be loaded at all.
TEST(PluginModule, RefusesAModuleWithoutTheEntryPoints) {
  Host host;
  PluginModule plugin(host);
  EXPECT_FALSE(plugin.Load("hostmm.dll"));
  EXPECT_EQ(plugin.Error(), "entry point missing: TambGetVersion");
  EXPECT_FALSE(plugin.Loaded());
  EXPECT_FALSE(plugin.Load("no-such-module.dll"));
  EXPECT_EQ(plugin.Error(), "cannot load no-such-module.dll");
  EXPECT_EQ(host.Log().Count("LoadLibrary"), 2u);
  // Entry points of a module that is not loaded are not called.
  EXPECT_EQ(plugin.GetVersion(), 0);
  // Without a loaded module each entry point answers with a neutral value (0 or null) and calls
  // nothing.
  EXPECT_EQ(plugin.Run(host.Context(), 1), nullptr);
  EXPECT_EQ(plugin.SendNotify(zv::kNotifyStartFeed), 0);
  plugin.Release();
}
