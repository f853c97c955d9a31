// Fuzz target: the grid layout file reader. Any file is read without harm; the columns it gives,
// written back into the file and read again, are the same columns, and writing them once more
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/grid/column_list.h"
#include "core/grid/layout_file.h"

namespace {

using namespace zv;

bool SameColumns(const std::vector<GridColumn>& a, const std::vector<GridColumn>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].field != b[i].field || a[i].widthChars != b[i].widthChars || a[i].title != b[i].title ||
        a[i].readOnly != b[i].readOnly)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const GridLayoutRead read = ReadGridLayout(file);
  if (read.delimiterMissing && !read.columns.empty()) std::abort();
  const std::vector<GridColumn> columns = ApplyColumnList(read.columns);
  const std::string written = WriteGridLayout(file, columns);
  const GridLayoutRead again = ReadGridLayout(written);
  if (again.delimiterMissing || !SameColumns(columns, ApplyColumnList(again.columns))) std::abort();
  if (WriteGridLayout(written, columns) != written) std::abort();
  return 0;
}
