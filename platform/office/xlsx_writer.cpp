// The spreadsheet: one worksheet written with libxlsxwriter (row by row, in constant memory) into a work file,
// then copied over the target atomically.
#include <unicode/uchar.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "common/text.h"
#include "common/textfile.h"
#include "platform/office/office.h"
#include "platform/office/xml_text.h"

namespace office {

namespace {

[[noreturn]] void WorkbookFailed(lxw_error error) {
  throw std::runtime_error(std::string("Cannot write the workbook: ") + lxw_strerror(error));
}

// A cell's text: no forbidden XML code unit, at most kMaxCellLength code units (a surrogate pair is not split).
// Written into out, which the caller reuses from cell to cell.
void CellText(std::u16string_view field, std::string& out) {
  out.clear();
  if (field.size() <= kMaxCellLength) {
    // Dropping code units only shortens the text: nothing to cut, straight into UTF-8.
    AppendXmlText(out, field, XmlEscape::None);
    return;
  }
  std::u16string text = XmlClean(field, XmlEscape::None);
  if (text.size() > kMaxCellLength) {
    size_t cut = kMaxCellLength;
    if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    text.resize(cut);
  }
  out = common::Utf16ToUtf8(text);
}

// The columns a code point takes: two for the wide and full-width characters of East Asian scripts, one for
// any other.
double CharacterWidth(char32_t c) {
  if (c < 0x1100) return 1;  // no wide character comes before the Hangul Jamo
  const int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

// The width of each column, in characters: wide enough for its longest text, at least the sheet's default and
// at most kMaxColumnWidth, so that a long context does not make a column wider than the window; longer texts
// stay whole in their cells.
constexpr double kMaxColumnWidth = 60;
std::vector<double> ColumnWidths(const std::vector<std::u16string>& tabLines) {
  std::vector<double> widths;
  for (const std::u16string& line : tabLines) {
    size_t col = 0;
    double length = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == u'\t') {
        if (widths.size() <= col) widths.resize(col + 1, LXW_DEF_COL_WIDTH);
        // One character more than the text: the cell's margins.
        widths[col] = std::max(widths[col], std::min(length + 1, kMaxColumnWidth));
        ++col;
        length = 0;
        continue;
      }
      char32_t c = line[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] <= 0xDFFF)
        c = 0x10000 + ((c - 0xD800) << 10) + (line[++i] - 0xDC00);
      length += CharacterWidth(c);
    }
  }
  return widths;
}

// Removes the work file however the writing ends.
struct TWorkFile {
  std::string path;
  ~TWorkFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

}  // namespace

void WriteWorkbook(const std::filesystem::path& target, const std::vector<std::u16string>& tabLines,
                   const std::filesystem::path& workFolder) {
  TWorkFile work;
  {
    std::string name = (workFolder / ".Twinex.xlsx.XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("Cannot create file " + name);
    ::close(fd);
    work.path = name;
  }
  std::string tmpdir = workFolder.string();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = tmpdir.data();
  lxw_workbook* workbook = workbook_new_opt(work.path.c_str(), &options);
  if (workbook == nullptr) throw std::runtime_error("Cannot create file " + work.path);
  // One fixed creation time (the library's default is now), so that equal rows give equal files.
  lxw_doc_properties properties{};
  properties.created = 1230811200;  // 2009-01-01 12:00 UTC, as in the word-processor document
  lxw_error failure = workbook_set_properties(workbook, &properties);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "TermBase");
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  const std::vector<double> widths = ColumnWidths(tabLines);
  for (size_t col = 0; col < widths.size() && col <= LXW_COL_MAX - 1 && failure == LXW_NO_ERROR; ++col) {
    if (widths[col] > LXW_DEF_COL_WIDTH)
      failure =
          worksheet_set_column(sheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), widths[col], nullptr);
  }
  std::string cell;
  for (size_t row = 0; row < tabLines.size() && failure == LXW_NO_ERROR; ++row) {
    if (row > LXW_ROW_MAX - 1) {
      failure = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
      break;
    }
    const std::u16string_view line = tabLines[row];
    size_t start = 0;
    for (lxw_col_t col = 0;; ++col) {
      const size_t tab = line.find(u'\t', start);
      const std::u16string_view field = line.substr(start, tab == std::u16string_view::npos ? line.npos : tab - start);
      if (!field.empty()) {
        CellText(field, cell);
        failure =
            worksheet_write_string(sheet, static_cast<lxw_row_t>(row), col, cell.c_str(), row == 0 ? bold : nullptr);
        if (failure != LXW_NO_ERROR) break;
      }
      if (tab == std::u16string_view::npos) break;
      start = tab + 1;
    }
  }
  const lxw_error closed = workbook_close(workbook);
  if (failure != LXW_NO_ERROR) WorkbookFailed(failure);
  if (closed != LXW_NO_ERROR) WorkbookFailed(closed);
  std::string bytes;
  if (!common::ReadFileBytes(work.path, bytes)) throw std::runtime_error("Cannot open file " + work.path);
  common::WriteFileAtomic(target, bytes);
}

void ProduceWorkbook(const std::filesystem::path& tempFolder) {
  std::string pathBytes;
  if (!common::ReadFileBytes(tempFolder / "TwinexPath.BT", pathBytes))
    throw std::runtime_error("Cannot open file " + (tempFolder / "TwinexPath.BT").string());
  const std::string target = pathBytes.substr(0, pathBytes.find_first_of("\r\n"));
  if (target.empty()) throw std::runtime_error("Cannot write the workbook: no target in TwinexPath.BT");
  std::vector<std::u16string> lines;
  if (!common::ReadTextLines(tempFolder / "Twinex.txt", lines))
    throw std::runtime_error("Cannot open file " + (tempFolder / "Twinex.txt").string());
  WriteWorkbook(std::filesystem::path(target), lines, tempFolder);
}

}  // namespace office
