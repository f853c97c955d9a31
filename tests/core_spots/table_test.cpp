// The spot table's rules: ids, field sizes and conversions, sorting, filtering, display
// suspension and when the after-scroll hook runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "separators_param.h"
#include "core/spots/errors.h"
#include "core/spots/spot_table.h"
#include "core/spots/texts.h"

namespace zv {
namespace {

class SpotTableTest : public testing::WithSeparators {
 protected:
  // The hook is installed before CreateTable, so `scrolls` also counts any scroll that creating
  // the table causes. Tests compare differences in `scrolls`, never its absolute value.
  SpotTableTest() : table(seps()) {
    table.SetAfterScroll([this] { ++scrolls; });
    table.CreateTable();
  }

  // The row is left pending. The next Append or PostPending stores it. An empty band writes "",
  // which leaves Band null rather than failing.
  void AddRow(const std::string& callsign, const std::string& band = "") {
    table.Append();
    table.SetText(Field::Callsign, callsign);
    table.SetText(Field::Band, Decimal(band));
  }

  // "_ID" and callsign of every shown row, in view order.
  std::vector<std::string> Shown() {
    // Reads exactly RecordCount rows starting from First, so only rows the filter shows are
    // listed. It leaves the cursor moved and the after-scroll hook run.
    std::vector<std::string> rows;
    table.First();
    for (int i = 0; i < table.RecordCount(); ++i) {
      rows.push_back(table.Text(Field::Key) + ":" + table.Text(Field::Callsign));
      table.Next();
    }
    return rows;
  }

  SpotTable table;
  int scrolls = 0;
};

// Deleting row 1 does not free its id: D gets 4. Only RecreateTable starts numbering again at 1.
TEST_P(SpotTableTest, IdsStartAtOneAndGrowAcrossDeletes) {
  EXPECT_EQ(table.RecordCount(), 0);
  AddRow("A");
  EXPECT_EQ(table.Integer(Field::Key), 1);
  AddRow("B");
  AddRow("C");
  table.First();
  table.Delete();  // row 1
  AddRow("D");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"2:B", "3:C", "4:D"}));
  EXPECT_THROW(table.SetText(Field::Key, "9"), TableError);
  table.RecreateTable("");
  EXPECT_EQ(table.RecordCount(), 0);
  AddRow("E");
  EXPECT_EQ(table.Integer(Field::Key), 1);
}

TEST_P(SpotTableTest, TextIsCutToTheFieldSize) {
  table.Append();
  table.SetText(Field::Utc, "12:34Z");
  table.SetText(Field::Continent, "EUROPE");
  table.SetText(Field::Comment, std::string(300, 'c'));
  table.PostPending();
  // Writes longer than a field are cut without error, for example "12:34Z" to the 5 of UTC and
  // "EUROPE" to the 3 of the continent field.
  EXPECT_EQ(table.Text(Field::Utc), "12:34");
  EXPECT_EQ(table.Text(Field::Continent), "EUR");
  EXPECT_EQ(table.Text(Field::Comment).size(), 255u);
}

TEST_P(SpotTableTest, TextFieldsKeepTheirOwnTextsAtFullSize) {
  // Every text field filled past its size with a byte of its own, then some rewritten: shorter,
  // emptied, and from the row's own stored text of another field.
  table.Append();
  std::vector<Field> texts;
  for (int i = 0; i < kFieldCount; ++i)
    if (FieldAt(i).kind == FieldKind::Text) texts.push_back(FieldAt(i).field);
  // Each text field gets size+7 copies of its own letter, so both overflow and text leaking
  // between fields would show.
  const auto own = [](Field f) { return static_cast<char>('A' + static_cast<int>(f)); };
  for (Field f : texts) table.SetText(f, std::string(Info(f).size + 7, own(f)));
  table.SetText(Field::Spotter, "R3AB");
  table.SetText(Field::Mode, "");
  // Country and Comment are both 255 long, so Country must take all 255 stored characters of
  // Comment.
  table.SetText(Field::Country, table.StoredText(Field::Comment));
  // Worked example: Callsign is stored cut to 20 characters; substr(3) leaves 17, which fits and
  // is kept unchanged.
  table.SetText(Field::Callsign, table.StoredText(Field::Callsign).substr(3));
  table.PostPending();
  for (Field f : texts) {
    SCOPED_TRACE(Info(f).name);
    std::string want(Info(f).size, own(f));
    if (f == Field::Spotter) want = "R3AB";
    if (f == Field::Mode) want = "";
    if (f == Field::Country) want.assign(255, own(Field::Comment));
    if (f == Field::Callsign) want.resize(17);
    EXPECT_EQ(table.Text(f), want);
    EXPECT_EQ(table.StoredText(f), want);
  }
}

// Empty text makes a field null rather than failing. A refused text throws ConversionError and
// leaves the field null. Band accepts only the setting's decimal separator. Distance allows
// surrounding spaces but no fraction and no out-of-range value. The boolean field is shown as
// "True".
TEST_P(SpotTableTest, NumericConversions) {
  struct Case {
    Field field;
    std::string text;
    bool fails;
    bool null;
    std::string shown;
  } cases[] = {
      {Field::Band, Decimal("14"), false, false, "14"},
      {Field::Band, Decimal("3.5"), false, false, Decimal("3.5")},
      {Field::Band, Decimal("0.136"), false, false, Decimal("0.136")},
      {Field::Band, "", false, true, ""},
      {Field::Band, "abc", true, false, ""},
      {Field::Band, "3;5", true, false, ""},
      {Field::Band, Decimal("1.2.3"), true, false, ""},
      {Field::Distance, "1234", false, false, "1234"},
      {Field::Distance, " -12 ", false, false, "-12"},
      {Field::Distance, "", false, true, ""},
      {Field::Distance, "12.5", true, false, ""},
      {Field::Distance, "12,5", true, false, ""},
      {Field::Distance, "99999999999", true, false, ""},
      {Field::NewDxcc, "true", false, false, "True"},
      {Field::NewDxcc, "yes", true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Info(c.field).name) + " <- '" + c.text + "'");
    // Every case gets a fresh row. Assigning Callsign makes the previous row get stored when this
    // Append comes, and keeps this one from being dropped.
    table.Append();
    table.SetText(Field::Callsign, "X");
    if (c.fails) {
      EXPECT_THROW(table.SetText(c.field, c.text), ConversionError);
      EXPECT_TRUE(table.IsNull(c.field));
      continue;
    }
    table.SetText(c.field, c.text);
    EXPECT_EQ(table.IsNull(c.field), c.null);
    EXPECT_EQ(table.Text(c.field), c.shown);
  }
  // The other setting's decimal separator is not a number here.
  table.Append();
  // The separator the current setting does not use, so each setting rejects the other one's "3.5".
  const char other = seps().decimal == '.' ? ',' : '.';
  EXPECT_THROW(table.SetText(Field::Band, std::string("3") + other + "5"), ConversionError);
}

TEST_P(SpotTableTest, NullReadsAsEmptyZeroFalse) {
  AddRow("A");
  table.PostPending();
  // Fields never assigned read as "", 0 and false through every accessor, whatever their kind.
  for (Field f : {Field::Band, Field::Distance, Field::Azimuth, Field::NewDxcc, Field::Country}) {
    EXPECT_TRUE(table.IsNull(f));
    EXPECT_EQ(table.Text(f), "");
    EXPECT_EQ(table.Integer(f), 0);
    EXPECT_FALSE(table.Boolean(f));
  }
}

// The grid moves the current row by position and reads rows it paints without moving it.
TEST_P(SpotTableTest, MoveToAndReadRowAtForTheGrid) {
  EXPECT_EQ(-1, table.CurrentIndex());
  for (const char* call : {"K1AA", "DL1BB", "JA1CC"}) AddRow(call);
  EXPECT_EQ(2, table.CurrentIndex());  // the pending row counts as the last
  // Sorted by callsign the order is DL1BB, JA1CC, K1AA, so position 0 is DL1BB and position 2 is
  // K1AA.
  table.SetSortField(text::kFieldCallsign);
  table.MoveTo(0);
  EXPECT_EQ("DL1BB", table.Text(Field::Callsign));
  const int before = scrolls;
  std::string read;
  // ReadRowAt makes the row current only while the callback runs, then restores the previous row
  // without running the hook. Out-of-range positions return false and never call the callback.
  EXPECT_TRUE(table.ReadRowAt(2, [&] { read = table.Text(Field::Callsign); }));
  EXPECT_EQ("K1AA", read);
  EXPECT_EQ("DL1BB", table.Text(Field::Callsign));  // current again, no hook ran
  EXPECT_EQ(before, scrolls);
  EXPECT_FALSE(table.ReadRowAt(3, [&] { ADD_FAILURE(); }));
  EXPECT_FALSE(table.ReadRowAt(-1, [&] { ADD_FAILURE(); }));
  table.MoveTo(-1);  // the last row
  EXPECT_EQ(2, table.CurrentIndex());
  // Moving from position 0 to position 2 runs the hook exactly once.
  EXPECT_EQ(before + 1, scrolls);
  table.MoveTo(99);  // clamped: already there, nothing happens
  EXPECT_EQ(before + 1, scrolls);
  table.CloseTable();
  EXPECT_EQ(-1, table.CurrentIndex());
  // A closed table refuses moves with TableError.
  EXPECT_THROW(table.MoveTo(0), TableError);
}

TEST_P(SpotTableTest, SortingIsStableAndEmptyNameRestoresArrivalOrder) {
  AddRow("N1B", "14");
  AddRow("N1A", "7");
  AddRow("N1C", "");
  AddRow("N1A", "3.5");
  table.SetSortField(text::kFieldCallsign);
  // Stable sort: the two N1A rows keep arrival order, id 2 before id 4.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"2:N1A", "4:N1A", "1:N1B", "3:N1C"}));
  table.SetSortField(text::kFieldBand);  // numeric, the empty band first
  // Worked order: null band (3) first, then 3.5 (4), 7 (2) and 14 (1).
  EXPECT_EQ(Shown(), (std::vector<std::string>{"3:N1C", "4:N1A", "2:N1A", "1:N1B"}));
  AddRow("N1D", "10");  // a new row takes its sorted place
  // Band 10 falls between 7 and 14.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"3:N1C", "4:N1A", "2:N1A", "5:N1D", "1:N1B"}));
  table.SetSortField("");
  // The empty name returns to arrival order, which is id order.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1:N1B", "2:N1A", "3:N1C", "4:N1A", "5:N1D"}));
  EXPECT_THROW(table.SetSortField("nope"), TableError);
}

TEST_P(SpotTableTest, SortKeepsTheCurrentRowWithoutScrolling) {
  AddRow("B");
  AddRow("A");
  table.First();
  table.Next();  // row 2, "A"
  const int before = scrolls;
  // Re-sorting keeps "A" as the current row by value, not by position, and runs no hook.
  table.SetSortField(text::kFieldCallsign);
  EXPECT_EQ(table.Text(Field::Callsign), "A");
  EXPECT_EQ(scrolls, before);
}

TEST_P(SpotTableTest, FilterCriterionHidesRowsAndSeesEachRowCurrent) {
  AddRow("DL1A");
  AddRow("K1B");
  AddRow("DL2C");
  table.PostPending();
  std::vector<std::string> asked;
  // The criterion receives the table itself with each row in turn made current, and it is asked
  // about every stored row in arrival order.
  table.SetFilter([&](const SpotTable& asking) {
    EXPECT_EQ(&table, &asking);
    asked.push_back(asking.Text(Field::Callsign));
    return asking.Text(Field::Callsign).rfind("DL", 0) == 0;
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"DL1A", "K1B", "DL2C"}));
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1:DL1A", "3:DL2C"}));
  AddRow("K2D");
  // A row stored while a criterion is set is checked at once; K2D stays hidden.
  table.PostPending();
  EXPECT_EQ(table.RecordCount(), 2);
  table.SetFiltered(false);
  EXPECT_EQ(table.RecordCount(), 4);
  table.SetFiltered(true);
  EXPECT_EQ(table.RecordCount(), 2);
  // Removing the criterion shows every row even though the filter switch was left on.
  table.SetFilter(nullptr);
  EXPECT_EQ(table.RecordCount(), 4);
}

TEST_P(SpotTableTest, FilterSwitchWithoutCriterionKeepsTheCount) {
  AddRow("A");
  AddRow("B");
  table.SetFiltered(false);  // posts the pending row
  EXPECT_FALSE(table.HasPendingRow());
  EXPECT_EQ(table.RecordCount(), 2);
  table.SetFiltered(true);
  // With no criterion, switching the filter never changes what is counted.
  EXPECT_EQ(table.RecordCount(), 2);
}

TEST_P(SpotTableTest, PendingRowIsStoredOnlyWhenAssigned) {
  table.Append();
  // A pending row with nothing assigned is discarded instead of being stored.
  table.PostPending();  // nothing assigned: dropped
  EXPECT_EQ(table.RecordCount(), 0);
  table.Append();
  table.Append();  // the first one again had nothing
  table.SetText(Field::Callsign, "A");
  // The pending row is counted as soon as it has a value, before it is posted.
  EXPECT_EQ(table.RecordCount(), 1);
  table.PostPending();
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.Integer(Field::Key), 3);  // ids of dropped rows are not reused
  EXPECT_THROW(table.SetText(Field::Callsign, "B"), TableError);  // no row being appended
}

TEST_P(SpotTableTest, RefusedFieldWritesSayWhy) {
  // Checked in this order: the "_ID", the table active, a row being appended, the field's kind.
  const std::string inactive = "the spot table is not active", noRow = "no row is being appended",
                    kind = "the field cannot take this value", id = "\"_ID\" cannot be written";
  const struct {
    const char* name;
    bool active, appending;
    std::function<void(SpotTable&)> write;
    std::string error;
  } cases[] = {
      {"text, inactive", false, false, [](SpotTable& t) { t.SetText(Field::Callsign, "A"); },
       inactive},
      {"wrong kind, inactive", false, false, [](SpotTable& t) { t.SetBoolean(Field::Mode, true); },
       inactive},
      {"_ID, inactive", false, false, [](SpotTable& t) { t.SetText(Field::Key, "1"); }, id},
      {"integer, no row", true, false, [](SpotTable& t) { t.SetInteger(Field::Distance, 1); },
       noRow},
      {"wrong kind, no row", true, false, [](SpotTable& t) { t.SetReal(Field::Comment, 1); },
       noRow},
      {"clear, no row", true, false, [](SpotTable& t) { t.Clear(Field::Comment); }, noRow},
      {"boolean into text", true, true, [](SpotTable& t) { t.SetBoolean(Field::Mode, true); },
       kind},
      {"integer into text", true, true, [](SpotTable& t) { t.SetInteger(Field::Comment, 3); },
       kind},
      {"real into integer", true, true, [](SpotTable& t) { t.SetReal(Field::Distance, 1.5); },
       kind},
      {"_ID, appending", true, true, [](SpotTable& t) { t.Clear(Field::Key); }, id},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a closed table. The first case closes an active table, and later cases
    // close one already closed, which must not throw.
    table.CloseTable();
    // The "_ID" cases expect the id error even when the table is inactive, which shows that check
    // runs first.
    if (c.active) table.CreateTable();
    if (c.appending) table.Append();
    try {
      c.write(table);
      ADD_FAILURE() << "no error";
    } catch (const TableError& e) {
      // Messages are compared exactly, so any change to their wording must be made here too.
      EXPECT_EQ(e.what(), c.error);
    }
  }
}

TEST_P(SpotTableTest, InactiveAndEmptyTableErrors) {
  // Delete on an active but empty table is refused as well.
  EXPECT_THROW(table.Delete(), TableError);  // empty
  table.CloseTable();
  EXPECT_FALSE(table.IsActive());
  EXPECT_THROW(table.First(), TableError);
  EXPECT_THROW(table.Append(), TableError);
  EXPECT_THROW(table.Delete(), TableError);
  // Posting with nothing pending is a no-op even when the table is closed.
  EXPECT_NO_THROW(table.PostPending());
  EXPECT_EQ(table.RecordCount(), 0);
  table.SetFiltered(false);  // allowed, and kept
  table.CreateTable();
  // The filter switch set while closed is kept through CreateTable.
  EXPECT_FALSE(table.IsFiltered());
}

TEST_P(SpotTableTest, SuspensionCounterTellsViewsOnlyAtZero) {
  int told = 0;
  const int view = table.AttachView([&] { ++told; });
  // Resuming at zero does not go below zero: one Suspend still suspends afterwards.
  table.ResumeDisplay();  // at zero: nothing
  EXPECT_EQ(told, 0);
  table.SuspendDisplay();
  table.SuspendDisplay();
  AddRow("A");
  // Suspends nest: two calls need two resumes, and views are told only once the count reaches
  // zero.
  table.ResumeDisplay();
  EXPECT_TRUE(table.IsDisplaySuspended());
  EXPECT_EQ(told, 0);
  table.ResumeDisplay();
  EXPECT_FALSE(table.IsDisplaySuspended());
  EXPECT_EQ(told, 1);
  AddRow("B");  // not suspended: told of the change
  EXPECT_GT(told, 1);
  // Detaching by the id AttachView returned stops all later notices to that view.
  table.DetachView(view);
  const int after = told;
  AddRow("C");
  EXPECT_EQ(told, after);
}

TEST_P(SpotTableTest, SuspensionSurvivesCloseAndCreate) {
  table.SuspendDisplay();
  table.CloseTable();
  table.CreateTable();
  // The suspension count belongs to the table object, not to an open table.
  EXPECT_TRUE(table.IsDisplaySuspended());
}

TEST_P(SpotTableTest, AfterScrollRunsOnEveryChangeOfTheCurrentRow) {
  struct Step {
    const char* name;
    std::function<void(SpotTable&)> run;
    int scrolls;
  } steps[] = {
      {"append", [](SpotTable& t) { t.Append(); }, 1},
      {"assign", [](SpotTable& t) { t.SetText(Field::Callsign, "A"); }, 0},
      {"post", [](SpotTable& t) { t.PostPending(); }, 0},
      {"append again", [](SpotTable& t) { t.Append(); t.SetText(Field::Callsign, "B"); }, 1},
      {"first", [](SpotTable& t) { t.First(); }, 1},
      {"next moves", [](SpotTable& t) { EXPECT_TRUE(t.Next()); }, 1},
      {"next past the last", [](SpotTable& t) { EXPECT_FALSE(t.Next()); }, 0},
      {"filter off", [](SpotTable& t) { t.SetFiltered(false); }, 1},
      {"filter off again", [](SpotTable& t) { t.SetFiltered(false); }, 0},
      {"filter on", [](SpotTable& t) { t.SetFiltered(true); }, 1},
      {"sort", [](SpotTable& t) { t.SetSortField(text::kFieldCallsign); }, 0},
      {"delete", [](SpotTable& t) { t.Delete(); }, 1},
      {"first on one row", [](SpotTable& t) { t.First(); }, 1},
      {"recreate", [](SpotTable& t) { t.RecreateTable(""); }, 0},
      {"first on an empty table", [](SpotTable& t) { t.First(); }, 1},
  };
  // Steps run in order on one table and each depends on the state the earlier ones left. Each
  // expects an exact hook count: a sort that keeps the current row, a Next that cannot move and a
  // filter switch that changes nothing add 0, while First adds 1 even on an empty table.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const int before = scrolls;
    s.run(table);
    EXPECT_EQ(scrolls - before, s.scrolls);
  }
}

TEST_P(SpotTableTest, HookSeesTheNewEmptyRowOnAppend) {
  AddRow("A");
  std::string seen = "unset";
  bool pending = false;
  table.SetAfterScroll([&] {
    seen = table.Text(Field::Callsign);
    pending = table.HasPendingRow();
  });
  // The hook runs after the new row becomes current, so it sees the empty pending row rather than
  // "A".
  table.Append();
  EXPECT_EQ(seen, "");
  EXPECT_TRUE(pending);
}

TEST_P(SpotTableTest, HostViewReadsDisplayTextByName) {
  table.Append();
  table.SetText(Field::Callsign, "DL1ABC");
  table.SetText(Field::Band, Decimal("3.5"));
  table.SetInteger(Field::Azimuth, 271);
  table.SetBoolean(Field::NewCont, true);
  table.PostPending();
  table.First();
  EXPECT_EQ(table.FieldText(text::kFieldCallsign), "DL1ABC");
  EXPECT_EQ(table.FieldText(text::kFieldBand), Decimal("3.5"));
  EXPECT_EQ(table.FieldText(text::kFieldAzimuth), "271");
  EXPECT_EQ(table.FieldText(text::kFieldNewCont), "True");
  // A null boolean gives "" through FieldText, not "False".
  EXPECT_EQ(table.FieldText(text::kFieldNewDxcc), "");
  EXPECT_EQ(table.FieldText(text::kFieldKey), "1");
  // Lookup uses the field names from text:: only, so any other name is refused.
  EXPECT_THROW(table.FieldText("Callsign"), TableError);
}

// Many rows appended in one go to a sorted table are put in order once at the end, with the same
// order (equal values in arrival order) and the same current row as one by one.
TEST_P(SpotTableTest, RowsAppendedInOneGoEndInTheOrderOfOneByOne) {
  // Duplicates check that equal callsigns keep arrival order, and the empty entry leaves one row's
  // callsign null.
  const std::vector<std::string> calls = {"K1B", "DL1A", "K1B", "A1", "DL1A", "Z9", "", "K1B", "B2"};
  SpotTable oneByOne(seps());
  for (SpotTable* t : {&table, &oneByOne}) {
    t->CreateTable();
    t->SetSortField(Info(Field::Callsign).name);
    if (t == &table) t->BeginAppending();
    for (const std::string& c : calls) {
      t->Append();
      if (!c.empty()) t->SetText(Field::Callsign, c);
      // The comment is assigned on every row, so the row with no callsign is still stored rather
      // than dropped.
      t->SetText(Field::Comment, "x");
    }
    if (t == &table) t->EndAppending();
    t->PostPending();
  }
  // ASSERT, so the order is not compared when the current rows already differ.
  ASSERT_EQ(table.CurrentIndex(), oneByOne.CurrentIndex());
  EXPECT_EQ(table.Text(Field::Key), oneByOne.Text(Field::Key)) << "the last row appended is current";
  std::vector<std::string> expected;
  oneByOne.First();
  for (int i = 0; i < oneByOne.RecordCount(); ++i, oneByOne.Next())
    expected.push_back(oneByOne.Text(Field::Key) + ":" + oneByOne.Text(Field::Callsign));
  EXPECT_EQ(Shown(), expected);
}

// A rebuild's copy that replaced many rows by few keeps no more spare rows than the table now
// shows: the memory of the rows no longer held goes back.
TEST_P(SpotTableTest, ARebuildKeepsNoMoreSpareRowsThanTheTableHolds) {
  for (int i = 0; i < 3000; ++i) AddRow("DL" + std::to_string(i));
  table.PostPending();
  SpotTable work(seps());
  work.CopyFrom(table);
  // Filter off so that the 3000 deletes reach every copied row; each Delete removes the current
  // row.
  work.SetFiltered(false);
  work.First();
  for (int i = 0; i < 3000; ++i) work.Delete();
  work.SetFiltered(true);
  for (int i = 0; i < 5; ++i) {
    work.Append();
    work.SetText(Field::Callsign, "K" + std::to_string(i));
  }
  // TakeRowsFrom takes work's 5 rows, leaving table with 5 rows and no spare rows, and closing it
  // keeps that at 0.
  ASSERT_TRUE(table.TakeRowsFrom(work));
  EXPECT_EQ(table.RecordCount(), 5);
  EXPECT_LE(work.SpareRows(), 5u);
  EXPECT_EQ(table.SpareRows(), 0u);
  table.CloseTable();
  EXPECT_EQ(table.SpareRows(), 0u);
}

// Runs every SpotTableTest case once with each separator setting.
ZEDEVEZE_BOTH_SEPARATORS(SpotTableTest);

TEST(SpotFields, NamesKindsAndSizesInColumnOrder) {
  // The names are given as byte strings and compared byte for byte with the field table.
  const char* names[] = {"ID", "_ID", "\xD1\xEF\xEE\xF2\xE5\xF0", "UTC",
                         "\xC4\xE8\xE0\xEF\xE0\xE7\xEE\xED", "\xD7\xE0\xF1\xF2\xEE\xF2\xE0",
                         "\xC2\xE8\xE4", "\xCF\xEE\xE7\xFB\xE2\xED\xEE\xE9",
                         "\xD1\xF2\xF0\xE0\xED\xE0", "DXCC", "\xCA\xEE\xED\xF2.",
                         "\xD0\xE0\xF1\xF1\xF2.",
                         "\xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9", "\xC0\xE7.", "NewDXCC",
                         "NewCont"};
  const std::size_t sizes[] = {100, 0, 20, 5, 0, 20, 20, 20, 255, 20, 3, 0, 255, 0, 0, 0};
  // Walks all kFieldCount positions, so both arrays must stay in column order and have exactly
  // kFieldCount entries. FieldByName must map each name back to its position.
  for (int i = 0; i < kFieldCount; ++i) {
    EXPECT_STREQ(FieldAt(i).name, names[i]);
    EXPECT_EQ(FieldAt(i).size, sizes[i]);
    EXPECT_EQ(FieldByName(names[i]), FieldAt(i).field);
  }
  EXPECT_EQ(Info(Field::Key).kind, FieldKind::AutoIncrement);
  EXPECT_EQ(Info(Field::Band).kind, FieldKind::Real);
  EXPECT_EQ(Info(Field::Distance).kind, FieldKind::Integer);
  EXPECT_EQ(Info(Field::NewCont).kind, FieldKind::Boolean);
}

}  // namespace
}  // namespace zv
