// The persistent window base on real windows: placement load and save, marker, close handling,
// visibility announcements, snapping, and the visible manager.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dll/window/kiv_form.h"
#include "dll/persist/visible_manager.h"
#include "dll/base/win_text.h"
#include "temp_folder.h"

using namespace zv;

namespace {

// Dispatches only the messages already queued for this thread and returns without waiting. Tests
// call it after ShowWindow or Close so that posted work, such as the maximising on show or the
// release after close, has run before the checks.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Plays the application's main window: keeps the last WM_FORM_CLOSED.
struct MainWindow {
  // These are static because Proc is a static window procedure with no instance to reach. They are
  // shared by every MainWindow, and the constructor resets them so an earlier test's notification
  // cannot leak into the next one.
  static inline std::string text;
  static inline HWND closed = nullptr;
  static inline int count = 0;
  HWND hwnd = nullptr;

  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The wParam text is copied into a std::string here, so the later check compares its contents
    // rather than a pointer.
    if (m == WM_FORM_CLOSED) {
      text = reinterpret_cast<const char*>(w);
      closed = reinterpret_cast<HWND>(l);
      ++count;
      return 0;
    }
    return DefWindowProcW(h, m, w, l);
  }
  MainWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PersistTestMain";
    // Registering an already registered class fails, and the result is ignored. Later MainWindow
    // objects create their window from the class that is still registered.
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, L"PersistTestMain", L"main", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    text.clear();
    closed = nullptr;
    count = 0;
  }
  ~MainWindow() { DestroyWindow(hwnd); }
};

// A form like the spot window: its file name set in its creation handler, one "_" property.
class TestForm : public TKivForm {
 public:
  // FormCreate copies these fields into the base's placement settings, so they must be set before
  // Create. exact=true uses placement as the full path; false makes it a folder inside which the
  // name is composed. skipSave defaults to true, so only the closing test writes on close.
  std::string placement;
  bool exact = true;
  bool skipSave = true;
  std::string IndexName = "UTC";
  int released = 0;

  // Appends _IndexName after the base's properties, so it is read from the placement file and
  // written back in that order. The expected file in the first test shows it after _BlendValue.
  void ListProperties(PropertyList& out) override {
    TKivForm::ListProperties(out);
    out.Add(PropertyField("_IndexName", IndexName));
  }

 protected:
  void FormCreate() override {
    PlacementFileName = placement;
    UseExactFileName = exact;
    SkipSaveOnClose = skipSave;
  }
  // Counts how often the base reports the form released; the closing test expects exactly one
  // call.
  void Released() override { ++released; }
};

// Builds a placement file in the layout SavePlacement writes: Left, Top, Width, Height and
// WindowState, then `rest` verbatim. The state is passed as text so a test can write any value.
// For example, Placement("0", 40, 30, 999, 999, "") yields Left 40, Top 30, Width 999 and Height
// 999.
std::string Placement(const std::string& state, int left, int top, int width, int height,
                      const std::string& rest) {
  auto i = [](int v) { return std::to_string(v); };
  return "<?xml version=\"1.0\" ?><Configuration><Left type=\"Integer\">" + i(left) +
         "</Left><Top type=\"Integer\">" + i(top) + "</Top><Width type=\"Integer\">" + i(width) +
         "</Width><Height type=\"Integer\">" + i(height) +
         "</Height><WindowState type=\"Integer\">" + state + "</WindowState>" + rest +
         "</Configuration>";
}

const DWORD kChild = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

}  // namespace

// The file holds a 999×999 size and an unknown Other element. The loaded Left, Top, Tag,
// _BlendValue and _IndexName are applied, but the size is not.
TEST(KivForm, SpotWindowRestoresAndSavesItsPlacement) {
  TempFolder folder;
  MainWindow host;
  const std::string file = folder / "mainform.config.xml";
  WriteBytes(file, Placement("0", 40, 30, 999, 999,
                             "<Tag type=\"Integer\">5</Tag><Other type=\"Integer\">1</Other>"
                             "<_BlendValue type=\"Integer\">200</_BlendValue>"
                             "<_IndexName type=\"String\">Call</_IndexName>"));
  TestForm form;
  form.Name = "MainForm";
  form.BorderStyle = 0;
  form.placement = file;
  ASSERT_TRUE(form.Create(host.hwnd, kChild, 0, 0, 0, 307, 202));
  EXPECT_TRUE(form.PlacementEnabled);
  // The marker value 1 on the window is what the snapping test relies on to find other forms.
  EXPECT_EQ(GetPropW(form.Handle(), kFormMarker), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(form.Left(), 40);
  EXPECT_EQ(form.Top(), 30);
  EXPECT_EQ(form.Width(), 307);  // border style 0: the saved size is not applied
  EXPECT_EQ(form.Height(), 202);
  EXPECT_EQ(form.Tag, 5);
  EXPECT_EQ(form.BlendValue(), 200);
  EXPECT_EQ(form.IndexName, "Call");

  form.SetLeft(427);
  form.SetTop(369);
  form.IndexName = "UTC";
  // The expected file has no Other element. Tag and _BlendValue keep their loaded values, while
  // Left, Top and _IndexName take the new ones.
  form.SavePlacement();
  EXPECT_EQ(ReadBytes(file),
            "<?xml version=\"1.0\" ?><Configuration><Left type=\"Integer\">427</Left>"
            "<Top type=\"Integer\">369</Top><Width type=\"Integer\">307</Width>"
            "<Height type=\"Integer\">202</Height><WindowState type=\"Integer\">0</WindowState>"
            "<Tag type=\"Integer\">5</Tag><_BlendValue type=\"Integer\">200</_BlendValue>"
            "<_IndexName type=\"String\">UTC</_IndexName></Configuration>");
  // Only the config file is left, so no temporary file remains after the save.
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST(KivForm, PlacementNameIsComposedUnlessExact) {
  TempFolder folder;
  TKivForm::SetExeFileNameSource([] { return std::string("HOST.EXE"); });
  WriteBytes(folder / "host.exe.mainform.config.xml",
             Placement("0", 70, 80, 300, 200, "<Tag type=\"Integer\">9</Tag>"));
  TestForm form;
  form.Name = "MainForm";
  form.placement = folder.Path();
  form.exact = false;
  ASSERT_TRUE(form.Create(nullptr, WS_POPUP, WS_EX_TOOLWINDOW, 10, 10, 100, 50));
  TKivForm::SetExeFileNameSource(nullptr);
  EXPECT_EQ(form.PlacementFileName, folder / "host.exe.mainform.config.xml");
  EXPECT_EQ(form.Left(), 70);
  EXPECT_EQ(form.Width(), 300);  // sizeable (the default border style)
  EXPECT_EQ(form.Tag, 9);

  // This form has no placement file name and is otherwise left unconfigured; the expectation is
  // that placement is disabled.
  TestForm none;
  ASSERT_TRUE(none.Create(nullptr, WS_POPUP, 0, 0, 0, 10, 10));
  EXPECT_FALSE(none.PlacementEnabled);
}

// With screen width W, a saved left of W-50 is kept, but W-49 sends both coordinates to 0. The
// same holds for a top of H-49. A negative left such as -100 is kept.
TEST(KivForm, PositionTooNearTheScreensFarEdgeGoesToTheOrigin) {
  TempFolder folder;
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    int left, top, expectLeft, expectTop;
  } cases[] = {{screenW - 50, 20, screenW - 50, 20},
               {screenW - 49, 20, 0, 0},
               {20, screenH - 49, 0, 0},
               {-100, 20, -100, 20}};
  for (const Case& c : cases) {
    const std::string file = folder / "p.xml";
    WriteBytes(file, Placement("0", c.left, c.top, 100, 50, "<Tag type=\"Integer\">0</Tag>"));
    TestForm form;
    form.placement = file;
    ASSERT_TRUE(form.Create(nullptr, WS_POPUP, WS_EX_TOOLWINDOW, 5, 5, 100, 50));
    EXPECT_EQ(form.Left(), c.expectLeft) << c.left << "," << c.top;
    EXPECT_EQ(form.Top(), c.expectTop) << c.left << "," << c.top;
  }
}

// State "2" leaves the designed position and size in place and reports WindowState 2. The window
// is zoomed only once it is shown and its messages are pumped.
TEST(KivForm, MaximisedStateAppliesWhenShownAndMinimisedIsNotRestored) {
  TempFolder folder;
  const std::string file = folder / "p.xml";
  WriteBytes(file, Placement("2", 50, 60, 400, 300, "<Tag type=\"Integer\">3</Tag>"));
  TestForm form;
  form.placement = file;
  ASSERT_TRUE(form.Create(nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 5, 5, 200, 150));
  EXPECT_EQ(form.Left(), 5);  // position and size stay as designed
  EXPECT_EQ(form.Width(), 200);
  EXPECT_EQ(form.WindowState(), 2);
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  Pump();
  EXPECT_TRUE(IsZoomed(form.Handle()));
  EXPECT_EQ(form.Tag, 3);

  WriteBytes(file, Placement("1", 50, 60, 400, 300, "<Tag type=\"Integer\">4</Tag>"
                                                    "<_IndexName type=\"String\">Band</_IndexName>"));
  // A saved state of "1" gives WindowState 0 and the designed Left of 5. Tag and _IndexName are
  // still loaded.
  TestForm minimised;
  minimised.placement = file;
  ASSERT_TRUE(minimised.Create(nullptr, WS_POPUP, 0, 5, 5, 100, 50));
  EXPECT_EQ(minimised.WindowState(), 0);
  EXPECT_EQ(minimised.Left(), 5);
  EXPECT_EQ(minimised.Tag, 4);
  EXPECT_EQ(minimised.IndexName, "Band");
}

// Left shows how far each case got: "no Tag" has already applied 40, the malformed file applies
// nothing so the created 7 stays, and the untyped "_x" case has applied 41. In every case the file
// is deleted afterwards.
TEST(KivForm, AFileItFailsToReadIsDeletedWithWhatWasAppliedKept) {
  TempFolder folder;
  const std::string file = folder / "p.xml";
  struct Case {
    const char* what;
    std::string bytes;
    int left;
  } cases[] = {
      {"no Tag", Placement("0", 40, 30, 1, 1, ""), 40},
      {"not well-formed", "<?xml version=\"1.0\" ?><Configuration><Left>", 7},
      {"untyped underscore", Placement("0", 41, 30, 1, 1, "<Tag type=\"Integer\">1</Tag><_x>1</_x>"), 41},
  };
  for (const Case& c : cases) {
    WriteBytes(file, c.bytes);
    TestForm form;
    form.placement = file;
    ASSERT_TRUE(form.Create(nullptr, WS_POPUP, 0, 7, 7, 100, 50));
    EXPECT_EQ(form.Left(), c.left) << c.what;
    EXPECT_FALSE(Exists(file)) << c.what;
    form.SavePlacement();  // the next save writes a complete file again
    EXPECT_TRUE(Exists(file)) << c.what;
  }
}

// A save into a missing folder does not create that folder. A bare relative name writes nothing in
// the current directory.
TEST(KivForm, SavePlacementNeedsAnExistingFolder) {
  TempFolder folder;
  TestForm form;
  ASSERT_TRUE(form.Create(nullptr, WS_POPUP, 0, 7, 7, 100, 50));
  form.PlacementFileName = folder / "missing\\p.xml";
  form.SavePlacement();
  EXPECT_FALSE(Exists(folder / "missing"));
  form.PlacementFileName = "p-without-folder.xml";
  form.SavePlacement();
  EXPECT_FALSE(Exists("p-without-folder.xml"));
}

// The previous file is the operator's last good placement: a save that cannot be completed
// leaves it (or whatever stands at its path) exactly as it was, and no temporary file behind.
TEST(KivForm, AFailedSaveKeepsThePreviousFile) {
  TempFolder folder;
  const std::string file = folder / "p.xml";
  const std::string previous = Placement("0", 40, 30, 100, 50, "<Tag type=\"Integer\">1</Tag>");
  struct Case {
    const char* what;
    bool readOnly;
    std::string indexName;
  } cases[] = {
      {"read-only file", true, "UTC"},
      {"value no XML file can hold", false, std::string("UT\x01C")},
  };
  // The cases are a read-only target and an IndexName holding byte 0x01. Each starts from the same
  // previous file and moves Left to 90 before saving.
  for (const Case& c : cases) {
    WriteBytes(file, previous);
    TestForm form;
    form.placement = file;
    ASSERT_TRUE(form.Create(nullptr, WS_POPUP, 0, 7, 7, 100, 50));
    form.SetLeft(90);
    form.IndexName = c.indexName;
    if (c.readOnly) SetFileAttributesW(zv::Cp1251ToWide(file).c_str(), FILE_ATTRIBUTE_READONLY);
    form.SavePlacement();
    // Clears the read-only attribute after every case, so the next WriteBytes and the removal of
    // the temporary folder are not blocked.
    SetFileAttributesW(zv::Cp1251ToWide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(file), previous) << c.what;
    EXPECT_EQ(FilesIn(folder.Path()), 1) << c.what;
  }

  // A folder where the file should be.
  const std::string occupied = folder / "occupied.xml";
  // Puts a directory at the target path. The save must leave it a directory and add no file beside
  // p.xml.
  ASSERT_TRUE(CreateDirectoryW(zv::Cp1251ToWide(occupied).c_str(), nullptr));
  TestForm form;
  ASSERT_TRUE(form.Create(nullptr, WS_POPUP, 0, 7, 7, 100, 50));
  form.PlacementFileName = occupied;
  form.SavePlacement();
  const DWORD attributes = GetFileAttributesW(zv::Cp1251ToWide(occupied).c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(FilesIn(folder.Path()), 1);  // p.xml; the folder is no file
  RemoveDirectoryW(zv::Cp1251ToWide(occupied).c_str());
}

TEST(KivForm, ClosingNotifiesTheMainWindowAndReleasesTheForm) {
  TempFolder folder;
  MainWindow main;
  // Supplies the window that receives WM_FORM_CLOSED. The source is static, so it is reset at the
  // end for later tests.
  TKivForm::SetMainWindowSource([&main] { return main.hwnd; });
  TestForm form;
  form.placement = folder / "closing.xml";
  form.skipSave = false;
  ASSERT_TRUE(form.Create(nullptr, WS_POPUP | WS_VISIBLE, 0, 7, 7, 100, 50));
  const HWND hwnd = form.Handle();
  // SendMessageW handles WM_CLOSE synchronously. The notification and the save happen before it
  // returns, but the window is destroyed only when the queued messages are pumped. After that,
  // Handle() is null and Released has run once.
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(MainWindow::count, 1);
  EXPECT_EQ(MainWindow::text, "{51D535AA-7381-439F-94C6-245C770E2E20}");
  EXPECT_EQ(MainWindow::closed, hwnd);
  EXPECT_TRUE(Exists(folder / "closing.xml"));  // saved on close
  EXPECT_TRUE(IsWindow(hwnd));                  // released with the queued messages
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_EQ(form.released, 1);

  // Closing a modal form only hides it: the main window gets no second notification and the window
  // still exists.
  TestForm modal;
  modal.Modal = true;
  ASSERT_TRUE(modal.Create(nullptr, WS_POPUP | WS_VISIBLE, 0, 7, 7, 100, 50));
  modal.Close();
  Pump();
  EXPECT_EQ(MainWindow::count, 1);
  EXPECT_TRUE(IsWindow(modal.Handle()));
  EXPECT_FALSE(IsWindowVisible(modal.Handle()));
  TKivForm::SetMainWindowSource(nullptr);
}

// No main window source is set here, and closing still destroys the window once messages are
// pumped.
TEST(KivForm, WithoutAMainWindowTheFormIsStillReleased) {
  TestForm form;
  ASSERT_TRUE(form.Create(nullptr, WS_POPUP, 0, 7, 7, 100, 50));
  form.Close();
  Pump();
  EXPECT_EQ(form.Handle(), nullptr);
}

TEST(KivForm, ShowingAndHidingAreAnnounced) {
  TestForm form;
  std::vector<bool> seen;
  // The form is created without WS_VISIBLE, so the only announcements come from the two ShowWindow
  // calls, in order.
  form.OnVisibleChange = [&seen](TKivForm&, bool visible) { seen.push_back(visible); };
  ASSERT_TRUE(form.Create(nullptr, WS_POPUP, 0, 7, 7, 100, 50));
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  ShowWindow(form.Handle(), SW_HIDE);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// The other form spans x 100–300, with its bottom edge at y 200. Moving to 109,205 snaps to
// 100,200. At 110 the left stays while the top still snaps to 200.
TEST(KivForm, MovingNearAnotherMarkedWindowSnapsToIt) {
  TestForm other;
  ASSERT_TRUE(other.Create(nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 100, 100, 200, 100));
  TestForm form;
  form.ScreenSnap = true;
  ASSERT_TRUE(form.Create(nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 120, 205, 50, 40));
  const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(form.Handle(), nullptr, 109, 205, 0, 0, flags);
  EXPECT_EQ(form.Left(), 100);
  EXPECT_EQ(form.Top(), 200);
  SetWindowPos(form.Handle(), nullptr, 110, 205, 0, 0, flags);
  EXPECT_EQ(form.Left(), 110);
  EXPECT_EQ(form.Top(), 200);
  SetWindowPos(form.Handle(), nullptr, 105, 500, 0, 0, flags);  // near no edge of the other
  // Near y 505 the form is far below the other, so neither coordinate snaps. This holds even
  // though 105 is only 5 from the other's left edge.
  SetWindowPos(form.Handle(), nullptr, 105, 505, 0, 0, flags);
  EXPECT_EQ(form.Left(), 105);
  EXPECT_EQ(form.Top(), 505);

  // Snapping is switched off for the move back to 120,205. The later move of the hidden form to
  // 109 then stays unsnapped.
  form.ScreenSnap = false;
  SetWindowPos(form.Handle(), nullptr, 120, 205, 0, 0, flags);
  form.ScreenSnap = true;
  ShowWindow(form.Handle(), SW_HIDE);
  SetWindowPos(form.Handle(), nullptr, 109, 205, 0, 0, flags);  // hidden: not snapped
  EXPECT_EQ(form.Left(), 109);
}

TEST(VisibleManager, HidesAndShowsItsWindowsWithoutActivatingThem) {
  TestForm a, b;
  ASSERT_TRUE(a.Create(nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 300, 300, 50, 50));
  ASSERT_TRUE(b.Create(nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 400, 300, 50, 50));
  TVisibleManager manager;
  // The manager stores handles as 32-bit integers, so each HWND is narrowed through intptr_t.
  manager.Windows.Add(static_cast<int32_t>(reinterpret_cast<intptr_t>(a.Handle())));
  manager.Windows.Add(static_cast<int32_t>(reinterpret_cast<intptr_t>(b.Handle())));
  const HWND active = GetActiveWindow();
  manager.HideAll();
  EXPECT_FALSE(IsWindowVisible(a.Handle()));
  EXPECT_FALSE(IsWindowVisible(b.Handle()));
  manager.ShowAll();
  EXPECT_TRUE(IsWindowVisible(a.Handle()));
  EXPECT_TRUE(IsWindowVisible(b.Handle()));
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(a.Left(), 300);
}

// The class is still registered while b exists after a is destroyed. It is gone once both forms
// leave the scope, and a new form registers it again.
TEST(KivForm, TheWindowClassGoesWithItsLastWindow) {
  WNDCLASSEXW info = {};
  info.cbSize = sizeof info;
  {
    TestForm a, b;
    ASSERT_TRUE(a.Create(nullptr, WS_POPUP, 0, 0, 0, 10, 10));
    ASSERT_TRUE(b.Create(nullptr, WS_POPUP, 0, 0, 0, 10, 10));
    DestroyWindow(a.Handle());
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"ZedevezeKivForm", &info));
  }
  EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"ZedevezeKivForm", &info));
  TestForm again;
  EXPECT_TRUE(again.Create(nullptr, WS_POPUP, 0, 0, 0, 10, 10));
}
