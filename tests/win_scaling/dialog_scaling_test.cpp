// The options dialog at the screen's DPI: its client size, every control's place and size and its
// font are the 96-DPI design's times DPI/96, no two controls overlap, and the buttons' captions
// fit their buttons. Run at 96 DPI and in a 144-DPI prefix.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/kit/host.h"
#include "host/kit/host_text.h"
#include "host/kit/options_dialog.h"
#include "host/kit/plugin_module.h"
#include "test_dpi.h"

using dpitest::Describe;
using dpitest::IsScaledRect;
using dpitest::Scaled;

namespace {

struct ControlSeen {
  std::string kind;  // window class
  std::string text;  // code page 1251
  RECT rect = {};    // on the dialog's client area
  HFONT font = nullptr;
  SIZE textSize = {};  // the text in the control's font
};

class DpiDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(dpitest::ExpectedDpi(), dpitest::ScreenDpi()) << "the Wine prefix's screen DPI (LogPixels)";
    SetEnvironmentVariableA("STANDIN_APPDATA", hostkit::MakeTempFolder("dpi").c_str());
    host_ = std::make_unique<hostkit::Host>(hostkit::HostSettings());
    plugin_ = std::make_unique<hostkit::PluginModule>(*host_);
    ASSERT_TRUE(plugin_->Load()) << plugin_->Error();
  }
  void TearDown() override {
    if (plugin_) plugin_->Unload();
    SetEnvironmentVariableA("STANDIN_APPDATA", nullptr);
  }

  std::unique_ptr<hostkit::Host> host_;
  std::unique_ptr<hostkit::PluginModule> plugin_;
};

ControlSeen Look(HWND control) {
  ControlSeen seen;
  seen.kind = hostkit::OptionsDialog::ClassOf(control);
  seen.text = hostkit::OptionsDialog::Text(control);
  GetWindowRect(control, &seen.rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&seen.rect), 2);
  seen.font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const std::wstring text = hostkit::Cp1251ToWide(seen.text);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, seen.font);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &seen.textSize);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return seen;
}

TEST_F(DpiDialogTest, PlacesSizesAndFontAreTheDesignTimesTheDpiAndNothingOverlaps) {
  RECT client = {};
  std::vector<ControlSeen> controls;
  LOGFONTW font = {};
  hostkit::OptionsDialogDriver driver(host_->UiThread(), [&](hostkit::OptionsDialog& d) {
    GetClientRect(d.Window(), &client);
    for (HWND c : d.Controls()) controls.push_back(Look(c));
    if (!controls.empty()) GetObjectW(controls[0].font, sizeof font, &font);
    d.Click(d.CancelButton());
  });
  plugin_->ShowOptionsDialog(host_->MainWindow());
  ASSERT_TRUE(driver.Found());

  EXPECT_NEAR(Scaled(343), client.right, 2);
  EXPECT_NEAR(Scaled(102), client.bottom, 2);
  EXPECT_STREQ(L"MS Sans Serif", font.lfFaceName);
  EXPECT_NEAR(Scaled(-11), font.lfHeight, 1) << "8 points, 11 pixels high at 96 DPI";

  // In the tab order: ОК, Отмена, the frame, then inside it the labels, the edit boxes and the
  // arrows, at the design's places (the frame's contents relative to the frame at 8, 8).
  struct Design {
    const char* kind;
    int left, top, width, height;  // width 0: a label, as wide as its text
  } design[] = {
      {"Button", 280, 16, 57, 25}, {"Button", 280, 48, 57, 25}, {"Button", 8, 8, 265, 89},
      {"Static", 16, 32, 0, 0},    {"Edit", 216, 24, 49, 21},   {"Static", 16, 64, 0, 0},
      {"Edit", 216, 56, 33, 21},   {"msctls_updown32", 249, 56, 14, 21},
  };
  ASSERT_EQ(std::size(design), controls.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    const ControlSeen& c = controls[i];
    const Design& want = design[i];
    SCOPED_TRACE(std::to_string(i) + " " + c.kind + " " + Describe(c.rect));
    EXPECT_STRCASEEQ(want.kind, c.kind.c_str());
    if (c.kind != UPDOWN_CLASSA) {
      EXPECT_EQ(controls[0].font, c.font) << "one font for every control with text";
    }
    if (want.width) {
      EXPECT_TRUE(IsScaledRect(c.rect, want.left, want.top, want.width, want.height));
    } else {
      EXPECT_NEAR(Scaled(want.left), c.rect.left, 2);
      EXPECT_NEAR(Scaled(want.top), c.rect.top, 2);
      EXPECT_EQ(c.textSize.cy, c.rect.bottom - c.rect.top) << "one line of the dialog's font";
    }
  }

  // Nothing overlaps; the frame holds the labels, edit boxes and arrows; everything lies inside the
  // client area.
  const RECT& frame = controls[2].rect;
  for (size_t i = 0; i < controls.size(); ++i) {
    RECT inside = {};
    EXPECT_TRUE(IntersectRect(&inside, &controls[i].rect, &client) && EqualRect(&inside, &controls[i].rect))
        << i << " " << Describe(controls[i].rect) << " outside the client area";
    if (i > 2) {
      EXPECT_TRUE(IntersectRect(&inside, &controls[i].rect, &frame) && EqualRect(&inside, &controls[i].rect))
          << i << " " << Describe(controls[i].rect) << " outside the frame " << Describe(frame);
    }
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (i == 2 && j > 2) continue;  // inside the frame
      RECT both = {};
      EXPECT_FALSE(IntersectRect(&both, &controls[i].rect, &controls[j].rect))
          << i << " " << Describe(controls[i].rect) << " overlaps " << j << " " << Describe(controls[j].rect);
    }
  }

  // The buttons' captions fit inside their buttons, clear of the border.
  for (size_t i = 0; i < 2; ++i) {
    const RECT& r = controls[i].rect;
    EXPECT_LE(controls[i].textSize.cx + 2 * GetSystemMetrics(SM_CXEDGE) + 2, r.right - r.left) << controls[i].text;
    EXPECT_LE(controls[i].textSize.cy + 2 * GetSystemMetrics(SM_CYEDGE), r.bottom - r.top) << controls[i].text;
  }
}

}  // namespace
