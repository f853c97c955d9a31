// The in-memory spot table: the rows of the last refresh in the sixteen fields of spot_fields.h.
//
// Rows are kept in arrival order; the view (what navigation, the row count and the host see) holds
// the rows that pass the filter criterion, in the order of the sort field. A row being appended is
// the "pending" row: it is current, takes field writes, and is stored when the next row is
// appended, when the table is navigated or filtered, or by PostPending. Field writes go only to
// the pending row. Not safe for use from two threads at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "separators.h"
#include "spot_fields.h"

namespace zv {

class SpotTable {
 public:
  explicit SpotTable(Separators separators = {});
  ~SpotTable();
  SpotTable(const SpotTable&) = delete;
  SpotTable& operator=(const SpotTable&) = delete;

  // --- lifecycle -------------------------------------------------------------------------------
  // Empty and active, "_ID" starting again at 1, arrival order. Filtering, the filter criterion
  // and the display-suspension counter are kept.
  void CreateTable();
  // Discards every row (the pending one too) and makes the table inactive.
  void CloseTable();
  void RecreateTable(std::string_view sortField);  // CloseTable, CreateTable, SetSortField
  bool IsActive() const { return active_; }

  // Ascending order of the named field, stable (equal values keep arrival order), null values
  // first, text by byte value, numbers by value, false before true. The empty name restores
  // arrival order. An unknown name raises TableError. Posts the pending row first; the current
  // row stays current when it is still shown. Does not run the after-scroll hook.
  void SetSortField(std::string_view name);
  const std::string& SortField() const { return sortFieldName_; }

  // --- filtering -------------------------------------------------------------------------------
  // Switching it on an active table posts the pending row and makes the first row current.
  void SetFiltered(bool on);
  bool IsFiltered() const { return filtered_; }
  // The criterion is asked for each row with that row current in the asking table (no hook runs
  // meanwhile): this table, or a working copy of it (CopyFrom); an empty function removes it. On
  // an active filtered table the view is rebuilt and the first row made current.
  using Criterion = std::function<bool(const SpotTable& asking)>;
  void SetFilter(Criterion criterion);

  // --- rows and navigation (each raises TableError on an inactive table, except RecordCount,
  // which is 0 there, and PostPending, which does nothing there) ------------------------------
  void First();      // posts the pending row, makes the first shown row current
  bool Next();       // posts the pending row; false, and no move, when at the last shown row
  // Posts the pending row and makes the shown row at `index` current (clamped to the shown
  // rows); the last row for -1 or beyond. Runs the after-scroll hook when the row changed.
  void MoveTo(int index);
  // Position of the current row among the shown rows; -1 when there is none. A pending row
  // counts as the last.
  int CurrentIndex() const;
  int RecordCount() const;  // shown rows, the pending row included
  bool HasCurrentRow() const;
  void Delete();     // the current row; the pending row is discarded instead. Empty: TableError
  void Append();     // posts the pending row, then starts a new pending row with the next "_ID"
  void PostPending();  // stores the pending row (drops it when none of its fields was assigned)
  bool HasPendingRow() const { return pending_ != nullptr; }

  // --- fields of the pending row ---------------------------------------------------------------
  // Text kinds keep the first `size` bytes. Numeric and boolean kinds convert: the empty text
  // makes the field null; text that does not read as the field's kind raises ConversionError
  // (reals with the decimal separator, integers whole, booleans True/False in any letter case).
  void SetText(Field f, std::string_view value);
  void SetInteger(Field f, std::int32_t value);  // Integer and Real fields
  void SetReal(Field f, double value);           // Real fields
  void SetBoolean(Field f, bool value);          // Boolean fields
  void Clear(Field f);

  // --- fields of the current row (no current row reads as all null) ---------------------------
  bool IsNull(Field f) const;
  // Display text: text as stored; reals in their shortest general form with the decimal
  // separator; integers in decimal; booleans True/False; null the empty text.
  std::string Text(Field f) const;
  std::string_view StoredText(Field f) const;  // text kinds only, without a copy
  std::int32_t Integer(Field f) const;         // 0 when null
  double Real(Field f) const;                  // 0 when null
  bool Boolean(Field f) const;                 // false when null
  std::string FieldText(std::string_view name) const;  // Text by name; unknown: TableError
  // Runs `read` with the stored row at shown position `index` current, for reading its fields,
  // without navigating (no hook runs, nothing is posted); the current row is back afterwards.
  // False, without calling `read`, when there is no such row.
  template <class Read>
  bool ReadRowAt(int index, Read&& read) const {
    if (index < 0 || static_cast<std::size_t>(index) >= view_.size()) return false;
    const Row* saved = probe_;
    probe_ = view_[static_cast<std::size_t>(index)];
    struct Restore {
      const SpotTable* t;
      const Row* saved;
      ~Restore() { t->probe_ = saved; }
    } restore{this, saved};
    read();
    return true;
  }

  // --- display suspension and views ------------------------------------------------------------
  void SuspendDisplay();
  void ResumeDisplay();  // at zero nothing happens; reaching zero tells every view to redisplay
  bool IsDisplaySuspended() const { return suspended_ > 0; }
  // A view is told (the function is called) after each change of rows, order or current row
  // while the display is not suspended, and when ResumeDisplay brings the counter to zero.
  int AttachView(std::function<void()> redisplay);
  void DetachView(int id);

  // Runs after every change of the current row: First, Next that moved, Delete, Append, and
  // switching filtering on an active table (and changing the criterion of a filtered one).
  void SetAfterScroll(std::function<void()> hook) { afterScroll_ = std::move(hook); }

  // --- a working copy, for a rebuild that the views must not see until it is whole ------------
  // This table becomes a copy of `shown`: its rows, their order, the current row, filtering and
  // its criterion, the sort field, the next "_ID", the display-suspension counter. Views and the
  // after-scroll hook stay this table's own.
  void CopyFrom(const SpotTable& shown);
  // The rows of `work` (a copy made by CopyFrom, its pending row posted) replace this table's, at
  // once: the views are told once. The filter or the sort field changed here since the copy: the
  // view is made anew, the current row kept. The rows replaced go to `work`, which keeps them as
  // spare rows. Does not run the after-scroll hook. False, and nothing taken, when this table was
  // closed or made anew since the copy.
  bool TakeRowsFrom(SpotTable& work);
  // Changes with every CreateTable and CloseTable.
  std::uint32_t Generation() const { return generation_; }
  // Between these, rows appended to a table with a sort field are put in order once, at the end,
  // instead of each in its place (for the many rows of a rebuild). Meanwhile only appending and
  // the pending row's fields may be used; the pending row stays current.
  void BeginAppending();
  void EndAppending();
  // Freed rows kept for reuse (their memory is given back when a table holds fewer rows).
  std::size_t SpareRows() const { return spare_.size(); }

  const Separators& GetSeparators() const { return separators_; }
  void SetSeparators(Separators separators) { separators_ = separators; }

 private:
  struct Row;

  void RequireActive() const;
  Row& RequirePending(Field f, FieldKind kind1, FieldKind kind2);
  [[noreturn]] void RefusePending() const;  // the TableError of a write RequirePending refuses
  const Row* Current() const;
  std::unique_ptr<Row> NewRow();
  void Recycle(std::unique_ptr<Row> row);
  void DiscardAllRows();
  bool Passes(const Row* row) const;
  bool Before(const Row* a, const Row* b) const;
  void RebuildView();
  void SortView();
  void TrimSpare(std::size_t keep);
  void AfterScroll();
  void Changed();

  Separators separators_;
  bool active_ = false;
  bool filtered_ = true;
  Criterion criterion_;
  std::optional<Field> sortField_;
  std::string sortFieldName_;
  std::int32_t nextKey_ = 1;
  bool appending_ = false;         // BeginAppending: the view is put in order at the end
  std::uint32_t generation_ = 0;   // CreateTable and CloseTable
  std::uint32_t viewVersion_ = 0;  // filtering, criterion and sort field
  // Of a working copy: the shown table's generation and view version when copied.
  std::uint32_t copiedGeneration_ = 0, copiedViewVersion_ = 0;

  std::deque<std::unique_ptr<Row>> rows_;  // stored rows, arrival ("_ID") order
  std::deque<Row*> view_;                  // shown rows, sort order
  std::size_t cursor_ = 0;                 // index in view_ when no row is pending
  std::unique_ptr<Row> pending_;
  mutable const Row* probe_ = nullptr;     // row made current while the criterion is asked
  std::vector<std::unique_ptr<Row>> spare_;  // freed rows, reused to keep allocations down

  int suspended_ = 0;
  std::vector<std::pair<int, std::function<void()>>> views_;
  int nextViewId_ = 1;
  std::function<void()> afterScroll_;
};

}  // namespace zv
