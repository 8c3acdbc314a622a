#pragma once
// Reads office packages back for tests: a part's bytes, XML well-formedness (libxml2, as strict as a validating
// reader's well-formedness check), the paragraphs of a .docx with the effective properties of their runs, and
// the rows of the first worksheet of an .xlsx.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace office::testing {

// The bytes of a part of a zip package; nothing when the package or the part is missing.
std::optional<std::string> ReadPart(const std::filesystem::path& package, const std::string& name);
// The names of the parts, in package order.
std::vector<std::string> PartNames(const std::filesystem::path& package);
// Empty when the bytes are well-formed XML, otherwise the parser's first error.
std::string XmlError(const std::string& xml);

struct TRun {
  std::string text;  // UTF-8; a tab as '\t'
  bool bold = false;
  std::string colour;  // "800080", ...
  std::string font;    // ascii font name
  int halfPoints = 0;
};
struct TParagraph {
  std::string style;  // paragraph style id, empty for the default
  int spacingAfter = 0;
  std::vector<TRun> runs;
  std::string Text() const;
};
// Run properties resolved through the document defaults, the character style chain and direct formatting.
std::vector<TParagraph> ReadDocxParagraphs(const std::filesystem::path& docx);

struct TCell {
  std::string text;
  bool bold = false;
  bool string = false;  // a string cell (shared or inline), not a number
};
// Rows of the first worksheet by row number (row 1 first), cells by column; missing cells are empty.
std::vector<std::vector<TCell>> ReadXlsxRows(const std::filesystem::path& xlsx);

}  // namespace office::testing
