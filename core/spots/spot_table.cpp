/*
 * Keeps the spot rows in memory. rows_ holds every posted row in key order, and view_ holds the
 * rows that pass the filter, in sort order. The current row is a probe row, else a pending
 * appended row, else the one at cursor_, and the typed readers and setters all use it. An appended
 * row is written through the setters and posted into rows_ and view_ by the next move. Changes
 * tell the attached views unless display is suspended, and moves also run the after-scroll hook. A
 * working copy made by CopyFrom takes a rebuild and hands its rows back through TakeRowsFrom.
 */
#include "spot_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "errors.h"
#include "number_text.h"

namespace zv {

namespace {

// Where each text field's room starts among a row's text bytes (a room holds as many bytes as
// the field keeps), and the bytes of all the rooms.
struct TextRooms {
  // Only text fields add to total, so a non-text field's start is simply where the next text room
  // would begin, and its room is never read.
  std::array<std::size_t, kFieldCount> start{};
  std::size_t total = 0;
};

// Example: a text field of size 10, then a number, then a text field of size 5 give the starts 0,
// 10 and 10, and a total of 15.
constexpr TextRooms MakeTextRooms() {
  TextRooms rooms;
  for (int i = 0; i < kFieldCount; ++i) {
    rooms.start[i] = rooms.total;
    if (detail::kFields[i].kind == FieldKind::Text) rooms.total += detail::kFields[i].size;
  }
  return rooms;
}

constexpr TextRooms kTextRooms = MakeTextRooms();

}  // namespace

struct SpotTable::Row {
  std::int32_t key = 0;
  // Fields are indexed by bit, so the table holds at most 32 fields.
  std::uint32_t assigned = 0;  // bit i: field i holds a value
  std::array<double, kFieldCount> number{};  // real, integer and boolean kinds
  // Text kinds: each field's text in its own room, and its length.
  std::array<std::uint16_t, kFieldCount> length{};
  std::array<char, kTextRooms.total> bytes{};

  bool Has(Field f) const { return (assigned >> static_cast<int>(f)) & 1u; }
  // The view points into this row's bytes, so it is valid only until the row is rewritten or
  // recycled.
  std::string_view Text(int i) const { return {bytes.data() + kTextRooms.start[i], length[i]}; }
  // Keeps what fits in the room; `value` may be this row's text of any field.
  void SetText(int i, std::string_view value) {
    // Longer values are cut to the room: a 15-byte value for a field of size 12 keeps 12 bytes.
    // The bytes are moved rather than copied because the source may overlap this row's own bytes.
    const std::size_t n = std::min(value.size(), FieldAt(i).size);
    std::char_traits<char>::move(bytes.data() + kTextRooms.start[i], value.data(), n);
    length[i] = static_cast<std::uint16_t>(n);
  }
};

namespace {

int Index(Field f) { return static_cast<int>(f); }

// Folds only ASCII A-Z, so other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

}  // namespace

SpotTable::SpotTable(Separators separators) : separators_(separators) {}
SpotTable::~SpotTable() = default;

// --- lifecycle -----------------------------------------------------------------------------------

void SpotTable::DiscardAllRows() {
  // Discarded rows go to the spare list for reuse instead of being freed.
  if (pending_) Recycle(std::move(pending_));
  while (!rows_.empty()) {
    Recycle(std::move(rows_.back()));
    rows_.pop_back();
  }
  view_.clear();
  cursor_ = 0;
}

void SpotTable::CreateTable() {
  DiscardAllRows();
  // A new generation makes any working copy taken before this point stale, so TakeRowsFrom refuses
  // it.
  ++generation_;
  ++viewVersion_;
  active_ = true;
  nextKey_ = 1;
  sortField_.reset();
  sortFieldName_.clear();
  Changed();
}

void SpotTable::CloseTable() {
  DiscardAllRows();
  // Closing also frees the spare rows.
  TrimSpare(0);
  ++generation_;
  ++viewVersion_;
  active_ = false;
  Changed();
}

void SpotTable::RecreateTable(std::string_view sortField) {
  CloseTable();
  CreateTable();
  SetSortField(sortField);
}

void SpotTable::SetSortField(std::string_view name) {
  std::optional<Field> field;
  // An empty name means key order. An unknown name throws before anything is changed.
  if (!name.empty()) {
    field = FieldByName(name);
    if (!field) throw TableError("unknown sort field");
  }
  PostPending();
  const Row* current = Current();
  sortField_ = field;
  sortFieldName_.assign(name.data(), name.size());
  ++viewVersion_;
  if (!active_) return;
  RebuildView();
  const auto it = std::find(view_.begin(), view_.end(), current);
  // The cursor follows the row that was current, or goes to 0 when that row is no longer shown.
  cursor_ = it == view_.end() ? 0 : static_cast<std::size_t>(it - view_.begin());
  Changed();
}

// --- filtering -----------------------------------------------------------------------------------

void SpotTable::SetFiltered(bool on) {
  // An inactive table only records the setting.
  if (!active_) {
    filtered_ = on;
    return;
  }
  // The pending row is posted first so that the rebuilt view judges it along with the other rows.
  PostPending();
  if (filtered_ == on) return;
  filtered_ = on;
  ++viewVersion_;
  RebuildView();
  cursor_ = 0;
  Changed();
  AfterScroll();
}

void SpotTable::SetFilter(Criterion criterion) {
  if (active_) PostPending();
  criterion_ = std::move(criterion);
  ++viewVersion_;
  // The criterion is kept even while inactive or unfiltered, and takes effect once filtering is
  // on.
  if (!active_ || !filtered_) return;
  RebuildView();
  cursor_ = 0;
  Changed();
  AfterScroll();
}

bool SpotTable::Passes(const Row* row) const {
  if (!filtered_ || !criterion_) return true;
  struct Restore {
    const Row*& probe;
    const Row* saved;
    ~Restore() { probe = saved; }
  } restore{probe_, probe_};
  // The criterion reads fields through the current row, so probe_ makes the candidate current.
  // Restore puts back the earlier probe on return and on throw alike.
  probe_ = row;
  return criterion_(*this);
}

bool SpotTable::Before(const Row* a, const Row* b) const {
  // With no sort field, rows are in key order, which is arrival order.
  if (!sortField_) return a->key < b->key;
  const Field f = *sortField_;
  const bool ha = f == Field::Key || a->Has(f), hb = f == Field::Key || b->Has(f);
  // A null value sorts first. When both values are null, neither row is before the other, so the
  // stable sort keeps their arrival order.
  if (!ha || !hb) return !ha && hb;  // null first
  switch (Info(f).kind) {
    // Texts compare byte by byte.
    case FieldKind::Text: return a->Text(Index(f)) < b->Text(Index(f));
    case FieldKind::AutoIncrement: return a->key < b->key;
    default: return a->number[Index(f)] < b->number[Index(f)];
  }
}

void SpotTable::RebuildView() {
  std::deque<Row*> view;
  // The rows are taken in key order, then sorted.
  for (const auto& row : rows_)
    if (Passes(row.get())) view.push_back(row.get());
  view_.swap(view);
  SortView();
}

// Stable: rows of equal value keep arrival order, as inserting each after its equals does.
void SpotTable::SortView() {
  if (sortField_)
    std::stable_sort(view_.begin(), view_.end(), [this](const Row* a, const Row* b) { return Before(a, b); });
}

// --- rows and navigation -------------------------------------------------------------------------

void SpotTable::RequireActive() const {
  if (!active_) throw TableError("the spot table is not active");
}

// A probe row comes first, then the pending row, then the shown row at the cursor.
const SpotTable::Row* SpotTable::Current() const {
  if (probe_) return probe_;
  if (pending_) return pending_.get();
  return cursor_ < view_.size() ? view_[cursor_] : nullptr;
}

bool SpotTable::HasCurrentRow() const { return Current() != nullptr; }

void SpotTable::First() {
  RequireActive();
  PostPending();
  cursor_ = 0;
  Changed();
  AfterScroll();
}

bool SpotTable::Next() {
  RequireActive();
  PostPending();
  // At the last row the cursor stays put and the answer is false.
  if (cursor_ + 1 >= view_.size()) return false;
  ++cursor_;
  Changed();
  AfterScroll();
  return true;
}

void SpotTable::MoveTo(int index) {
  RequireActive();
  PostPending();
  if (view_.empty()) return;
  const std::size_t last = view_.size() - 1;
  // A negative or too large index goes to the last row. Example: with 5 rows shown, both -1 and 9
  // give 4.
  const std::size_t target = index < 0 ? last : std::min(static_cast<std::size_t>(index), last);
  if (target == cursor_) return;
  cursor_ = target;
  Changed();
  AfterScroll();
}

int SpotTable::CurrentIndex() const {
  if (!active_) return -1;
  // The pending row counts as standing after the last shown row.
  if (pending_) return static_cast<int>(view_.size());
  return cursor_ < view_.size() ? static_cast<int>(cursor_) : -1;
}

int SpotTable::RecordCount() const {
  if (!active_) return 0;
  return static_cast<int>(view_.size()) + (pending_ ? 1 : 0);
}

void SpotTable::Delete() {
  RequireActive();
  if (pending_) {
    Recycle(std::move(pending_));
  } else {
    if (cursor_ >= view_.size()) throw TableError("the spot table is empty");
    Row* row = view_[cursor_];
    if (cursor_ == 0)
      view_.pop_front();  // as a refresh deletes every row
    else
      view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(cursor_));
    // Fast path for deleting in key order. Otherwise lower_bound finds the row by key, which
    // relies on rows_ being in key order.
    if (rows_.front().get() == row) {
      Recycle(std::move(rows_.front()));
      rows_.pop_front();
    } else {
      const auto it = std::lower_bound(
          rows_.begin(), rows_.end(), row->key,
          [](const std::unique_ptr<Row>& r, std::int32_t key) { return r->key < key; });
      Recycle(std::move(*it));
      rows_.erase(it);
    }
    // Deleting the last row moves the cursor back one. Example: with 3 rows and the cursor at 2, 2
    // rows remain and the cursor is at 1.
    if (cursor_ >= view_.size() && cursor_ > 0) cursor_ = view_.size() - 1;
  }
  Changed();
  AfterScroll();
}

void SpotTable::Append() {
  RequireActive();
  PostPending();
  pending_ = NewRow();
  // The key is used up even if the row is later dropped as empty.
  pending_->key = nextKey_++;
  Changed();
  AfterScroll();
}

void SpotTable::PostPending() {
  if (!pending_) return;
  // A row with no field set is dropped without being stored.
  if (pending_->assigned == 0) {
    Recycle(std::move(pending_));
    Changed();
    return;
  }
  const bool shown = Passes(pending_.get());
  Row* row = pending_.get();
  rows_.push_back(std::move(pending_));  // its key is the greatest
  // While appending, the row only goes to the end; EndAppending sorts the view once.
  if (shown && appending_) {
    view_.push_back(row);  // put in order by EndAppending
    cursor_ = view_.size() - 1;
  } else if (shown) {
    // After the last shown row unless it sorts before it (always so in arrival order).
    const auto before = [this](const Row* a, const Row* b) { return Before(a, b); };
    // With no sort field the new key is the greatest, so the row goes to the end. Otherwise
    // upper_bound puts it after its equals.
    const auto at = view_.empty() || !Before(row, view_.back())
                        ? view_.end()
                        : std::upper_bound(view_.begin(), view_.end(), row, before);
    cursor_ = static_cast<std::size_t>(at - view_.begin());
    view_.insert(at, row);
  } else if (cursor_ >= view_.size()) {
    cursor_ = view_.empty() ? 0 : view_.size() - 1;
  }
  Changed();
}

std::unique_ptr<SpotTable::Row> SpotTable::NewRow() {
  if (spare_.empty()) return std::make_unique<Row>();
  std::unique_ptr<Row> row = std::move(spare_.back());
  spare_.pop_back();
  return row;
}

void SpotTable::Recycle(std::unique_ptr<Row> row) {
  // Only the assigned bits are cleared: the old bytes remain, but no reader returns them while Has
  // is false.
  row->assigned = 0;
  spare_.push_back(std::move(row));
}

void SpotTable::TrimSpare(std::size_t keep) {
  if (spare_.size() <= keep) return;
  // Dropping the extra pointers frees their rows.
  spare_.resize(keep);
  spare_.shrink_to_fit();
}

void SpotTable::BeginAppending() { appending_ = true; }

void SpotTable::EndAppending() {
  if (!appending_) return;
  PostPending();
  appending_ = false;
  if (!sortField_) return;
  // The current row is taken after the post, so the cursor follows it through the sort.
  const Row* current = cursor_ < view_.size() ? view_[cursor_] : nullptr;
  SortView();
  const auto it = std::find(view_.begin(), view_.end(), current);
  cursor_ = it == view_.end() ? 0 : static_cast<std::size_t>(it - view_.begin());
}

// --- fields --------------------------------------------------------------------------------------

SpotTable::Row& SpotTable::RequirePending(Field f, FieldKind kind1, FieldKind kind2) {
  const FieldKind kind = Info(f).kind;
  // RefusePending throws in every case, telling whether the table is inactive, no row is pending
  // or the kind does not fit.
  if (active_ && pending_ && (kind == kind1 || kind == kind2)) return *pending_;
  RefusePending();
}

void SpotTable::RefusePending() const {
  RequireActive();
  if (!pending_) throw TableError("no row is being appended");
  throw TableError("the field cannot take this value");
}

void SpotTable::SetText(Field f, std::string_view value) {
  const FieldInfo& info = Info(f);
  if (info.kind == FieldKind::AutoIncrement) throw TableError("\"_ID\" cannot be written");
  Row& row = RequirePending(f, info.kind, info.kind);
  const int i = Index(f);
  if (info.kind == FieldKind::Text) {
    row.SetText(i, value);
    row.assigned |= 1u << i;
    return;
  }
  // An empty value makes a non-text field null.
  if (value.empty()) {
    row.assigned &= ~(1u << i);
    return;
  }
  double number = 0;
  if (info.kind == FieldKind::Real) {
    const auto v = ParseDecimal(value, separators_.decimal);
    if (!v) throw ConversionError("not a decimal number");
    number = *v;
  } else if (info.kind == FieldKind::Integer) {
    const auto v = ParseWholeNumber(value);
    if (!v) throw ConversionError("not a whole number");
    number = *v;
  } else if (EqualsIgnoreCase(value, "True")) {
    number = 1;
  } else if (!EqualsIgnoreCase(value, "False")) {
    throw ConversionError("not a boolean");
  }
  row.number[i] = number;
  row.assigned |= 1u << i;
}

void SpotTable::SetInteger(Field f, std::int32_t value) {
  // Real fields also take an integer.
  Row& row = RequirePending(f, FieldKind::Integer, FieldKind::Real);
  row.number[Index(f)] = value;
  row.assigned |= 1u << Index(f);
}

void SpotTable::SetReal(Field f, double value) {
  Row& row = RequirePending(f, FieldKind::Real, FieldKind::Real);
  row.number[Index(f)] = value;
  row.assigned |= 1u << Index(f);
}

void SpotTable::SetBoolean(Field f, bool value) {
  Row& row = RequirePending(f, FieldKind::Boolean, FieldKind::Boolean);
  row.number[Index(f)] = value ? 1 : 0;
  row.assigned |= 1u << Index(f);
}

void SpotTable::Clear(Field f) {
  if (Info(f).kind == FieldKind::AutoIncrement) throw TableError("\"_ID\" cannot be written");
  Row& row = RequirePending(f, Info(f).kind, Info(f).kind);
  row.assigned &= ~(1u << Index(f));
}

bool SpotTable::IsNull(Field f) const {
  const Row* row = Current();
  if (!row) return true;
  // The key is never null while there is a row.
  return f == Field::Key ? false : !row->Has(f);
}

std::string_view SpotTable::StoredText(Field f) const {
  const Row* row = Current();
  // Non-text and null fields give an empty view. A text field gives a view into the row.
  if (!row || Info(f).kind != FieldKind::Text || !row->Has(f)) return {};
  return row->Text(Index(f));
}

std::int32_t SpotTable::Integer(Field f) const {
  const Row* row = Current();
  if (!row) return 0;
  if (f == Field::Key) return row->key;
  if (!row->Has(f)) return 0;
  switch (Info(f).kind) {
    case FieldKind::Integer: case FieldKind::Boolean:
      return static_cast<std::int32_t>(row->number[Index(f)]);
    case FieldKind::Real: {
      // A real is rounded by RoundHalfEven, and a value it cannot give throws.
      const auto v = RoundHalfEven(row->number[Index(f)]);
      if (!v) throw ConversionError("not a 32-bit integer");
      return *v;
    }
    default: {
      // Text fields are read as whole numbers.
      const auto v = ParseWholeNumber(row->Text(Index(f)));
      if (!v) throw ConversionError("not a whole number");
      return *v;
    }
  }
}

double SpotTable::Real(Field f) const {
  const Row* row = Current();
  if (!row) return 0;
  if (f == Field::Key) return row->key;
  if (!row->Has(f)) return 0;
  if (Info(f).kind == FieldKind::Text) {
    const auto v = ParseDecimal(row->Text(Index(f)), separators_.decimal);
    if (!v) throw ConversionError("not a decimal number");
    return *v;
  }
  return row->number[Index(f)];
}

bool SpotTable::Boolean(Field f) const {
  const Row* row = Current();
  if (!row || f == Field::Key || !row->Has(f)) return false;
  if (Info(f).kind == FieldKind::Text) {
    if (EqualsIgnoreCase(row->Text(Index(f)), "True")) return true;
    if (EqualsIgnoreCase(row->Text(Index(f)), "False")) return false;
    throw ConversionError("not a boolean");
  }
  return row->number[Index(f)] != 0;
}

std::string SpotTable::Text(Field f) const {
  const Row* row = Current();
  if (!row) return {};
  if (f == Field::Key) return std::to_string(row->key);
  if (!row->Has(f)) return {};
  const double n = row->number[Index(f)];
  switch (Info(f).kind) {
    case FieldKind::Text: return std::string(row->Text(Index(f)));
    case FieldKind::Real: return FormatReal(n, separators_.decimal);
    case FieldKind::Boolean: return n != 0 ? "True" : "False";
    default: return std::to_string(static_cast<std::int32_t>(n));
  }
}

std::string SpotTable::FieldText(std::string_view name) const {
  const auto f = FieldByName(name);
  if (!f) throw TableError("unknown field");
  return Text(*f);
}

// --- working copy -------------------------------------------------------------------------------

void SpotTable::CopyFrom(const SpotTable& shown) {
  DiscardAllRows();
  appending_ = false;
  // view_ holds raw pointers into rows_, so each shown row is mapped to its copy.
  std::unordered_map<const Row*, Row*> copies;
  copies.reserve(shown.rows_.size() + 1);
  for (const auto& row : shown.rows_) {
    std::unique_ptr<Row> copy = NewRow();
    *copy = *row;
    copies.emplace(row.get(), copy.get());
    rows_.push_back(std::move(copy));
  }
  // at throws if the shown view holds a row not found in rows_.
  for (const Row* row : shown.view_) view_.push_back(copies.at(row));
  if (shown.pending_) {
    pending_ = NewRow();
    *pending_ = *shown.pending_;
  }
  cursor_ = shown.cursor_;
  separators_ = shown.separators_;
  active_ = shown.active_;
  filtered_ = shown.filtered_;
  criterion_ = shown.criterion_;
  sortField_ = shown.sortField_;
  sortFieldName_ = shown.sortFieldName_;
  nextKey_ = shown.nextKey_;
  suspended_ = shown.suspended_;
  // These are what TakeRowsFrom checks to see whether the shown table changed since the copy was
  // made.
  copiedGeneration_ = shown.generation_;
  copiedViewVersion_ = shown.viewVersion_;
}

bool SpotTable::TakeRowsFrom(SpotTable& work) {
  // If the shown table was recreated or closed, the copy's rows are thrown away and the shown rows
  // stay.
  if (!active_ || generation_ != work.copiedGeneration_) {
    work.DiscardAllRows();
    work.TrimSpare(0);
    return false;
  }
  work.EndAppending();
  work.PostPending();
  const Row* current = work.Current();
  // The shown table takes the new rows, and the copy receives the old ones.
  rows_.swap(work.rows_);
  view_.swap(work.view_);
  std::swap(cursor_, work.cursor_);
  nextKey_ = work.nextKey_;
  // If the filter or sort changed during the rebuild, the view is built again under the current
  // settings. The cursor follows its row, or goes to the last row.
  if (viewVersion_ != work.copiedViewVersion_) {
    RebuildView();
    const auto it = std::find(view_.begin(), view_.end(), current);
    cursor_ = it == view_.end() ? (view_.empty() ? 0 : view_.size() - 1)
                                : static_cast<std::size_t>(it - view_.begin());
  }
  // The replaced rows stay as the copy's spare rows for the next rebuild, as many as are shown
  // now: the memory of more goes back.
  work.DiscardAllRows();
  // Spare rows are kept up to the number of rows now held, and the memory of any more is released.
  work.TrimSpare(rows_.size());
  TrimSpare(0);
  Changed();
  return true;
}

// --- display suspension, views, hook -------------------------------------------------------------

void SpotTable::SuspendDisplay() { ++suspended_; }

void SpotTable::ResumeDisplay() {
  if (suspended_ == 0) return;
  // Suspensions nest. Example: after two suspends and one resume, the display is still suspended,
  // and only the last resume tells the views.
  if (--suspended_ == 0) Changed();
}

int SpotTable::AttachView(std::function<void()> redisplay) {
  views_.emplace_back(nextViewId_, std::move(redisplay));
  // Each view gets a new id from a counter.
  return nextViewId_++;
}

void SpotTable::DetachView(int id) {
  views_.erase(std::remove_if(views_.begin(), views_.end(),
                              [id](const auto& v) { return v.first == id; }),
               views_.end());
}

void SpotTable::Changed() {
  // Changes made while suspended tell no view; the last resume tells the views once.
  if (suspended_ > 0) return;
  // A view may detach itself while told; tell a copy of the list.
  const auto views = views_;
  for (const auto& v : views) v.second();
}

void SpotTable::AfterScroll() {
  // With no hook set, moves tell nothing more.
  if (afterScroll_) afterScroll_();
}

}  // namespace zv
