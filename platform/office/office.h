#pragma once
// The producers of the two office exports of the workbench, in place of a word processor driven by automation.
// They read the temporary files the workbench prepares and write real office documents:
// - the word-processor document (.docx): one paragraph per field line of the export, the tag in the tag style
//   and the value in the value style, and a "[~]" paragraph that ends each entry;
// - the spreadsheet (.xlsx): row 1 the tags in bold, then one row per entry, every cell a string.
// Both replace the target atomically and throw std::runtime_error with the reason when they cannot.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace office {

// The fixed pieces of a field line of the word-processor export:
//   A tag B value "</b><p>"   an entry (tag and value bold)
//   A tag C value "<p>"       any other field
//   A tag C "<p>"             a name outside the field names (no value)
//   F                         the end of an entry
namespace vornex {
inline constexpr std::u16string_view A = u"<b><font size=\"12.0pts\" face=\"Courier New\" color=\"purple\">[";
inline constexpr std::u16string_view B =
    u"]</font><font size=\"12.0pts\" face=\"Times New Roman\" color=\"black\">&#32&#09";
inline constexpr std::u16string_view C =
    u"]</b></font><font size=\"12.0pts\" face=\"Times New Roman\" color=\"black\">&#32&#09";
inline constexpr std::u16string_view F =
    u"<b><font size=\"12.0pts\" face=\"Courier New\" color=\"purple\">[~]</b></font><p><br></p>";
inline constexpr std::u16string_view EntryEnd = u"</b><p>";
inline constexpr std::u16string_view FieldEnd = u"<p>";
}  // namespace vornex

// The style names the document uses: a paragraph style for the entry end, character styles for the tag, the
// value of an entry and the value of any other field.
inline constexpr const char* kEntryEndStyle = "TwinlexEntryEnd";
inline constexpr const char* kTagStyle = "TwinlexTag";
inline constexpr const char* kEntryValueStyle = "TwinlexEntryValue";
inline constexpr const char* kFieldValueStyle = "TwinlexFieldValue";

// The .docx bytes for the lines of the word-processor export ("<HTML>" and "</HTML>" lines are left out; a
// line that is no field line becomes a plain paragraph).
std::string BuildVornexDocument(const std::vector<std::u16string_view>& lines);
// Reads the lines of htmlFile (UTF-16 with byte-order mark) and writes the document at target.
void ProduceVornexDocument(const std::filesystem::path& htmlFile, const std::filesystem::path& target);

// The longest text a spreadsheet cell holds (UTF-16 code units); longer values are cut.
inline constexpr size_t kMaxCellLength = 32767;
// Writes the workbook: rows[0] in bold, every field a string cell (an empty field leaves the cell empty).
// workFolder takes the library's own temporary files.
void WriteWorkbook(const std::filesystem::path& target, const std::vector<std::u16string>& tabLines,
                   const std::filesystem::path& workFolder);
// Reads "Twinex.txt" (UTF-16 lines of TAB-separated fields) and "TwinexPath.BT" (the target path, UTF-8, one
// line) in tempFolder and writes the workbook at that path.
void ProduceWorkbook(const std::filesystem::path& tempFolder);

}  // namespace office
