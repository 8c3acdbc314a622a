// The user guide that Help opens: the PDF the build prints into the program folder, the printer, which makes a
// whole guide or none at all, and the guide's table of files and folders held to the folders the program uses.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "common/process.h"
#include "common/textfile.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/options.h"
#include "workbench/core/settings/user_folders.h"
#include "workbench/core/workspace/deleted_terms.h"
#include "workbench/core/workspace/workspace.h"

namespace {

namespace fs = std::filesystem;

std::string EnvFolder(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string BinDir() { return EnvFolder("TWINLEX_BIN_DIR"); }
std::string SourceDir() { return EnvFolder("TWINLEX_SOURCE_DIR"); }

std::string Printer() { return common::FindProgram("twinlex_guide_pdf", {BinDir()}); }

// The text pdftotext reads from a PDF; nothing when pdftotext (poppler-utils) is not installed.
std::optional<std::string> PdfText(const std::string& pdf, const std::string& workFolder) {
  const std::string tool = common::FindProgram("pdftotext");
  if (tool.empty()) return std::nullopt;
  const std::string out = workFolder + "/guide.txt";
  EXPECT_EQ(common::RunProgram(tool, {"pdftotext", "-enc", "UTF-8", pdf, out}), 0) << pdf;
  std::string text;
  EXPECT_TRUE(common::ReadFileBytes(out, text));
  return text;
}

// The text lines of each page as pdftotext reads them (pages end with a form feed), trimmed, without empty
// lines and without the page number at the foot; nothing when pdftotext is not installed.
std::optional<std::vector<std::vector<std::string>>> PdfPageLines(const std::string& pdf, const std::string& work) {
  const std::optional<std::string> text = PdfText(pdf, work);
  if (!text) return std::nullopt;
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  auto endLine = [&] {
    const size_t from = line.find_first_not_of(" \t\r"), to = line.find_last_not_of(" \t\r");
    const std::string trimmed = from == std::string::npos ? std::string() : line.substr(from, to - from + 1);
    if (!trimmed.empty() && trimmed.find_first_not_of("0123456789") != std::string::npos)
      pages.back().push_back(trimmed);
    line.clear();
  };
  for (char c : *text) {
    if (c == '\n' || c == '\f') endLine();
    if (c == '\f') pages.emplace_back();
    if (c != '\n' && c != '\f') line += c;
  }
  endLine();
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// Each page's last line and the next page's first differ: a line that a page break divides from its paragraph
// is in the text of one page only.
void ExpectNoLineRepeatedAcrossPageBreaks(const std::vector<std::vector<std::string>>& pages) {
  for (size_t page = 0; page + 1 < pages.size(); ++page) {
    if (pages[page].empty() || pages[page + 1].empty()) continue;
    EXPECT_NE(pages[page].back(), pages[page + 1].front())
        << "pages " << page + 1 << " and " << page + 2 << " both hold the line \"" << pages[page].back() << "\"";
  }
}

// The outline of a PDF as pdftohtml reads it: (page, title) per bookmark in order; nothing when pdftohtml is
// not installed.
std::optional<std::vector<std::pair<int, std::string>>> PdfOutline(const std::string& pdf, const std::string& work) {
  const std::string tool = common::FindProgram("pdftohtml");
  if (tool.empty()) return std::nullopt;
  EXPECT_EQ(common::RunProgram(tool, {"pdftohtml", "-xml", "-i", "-q", pdf, work + "/outline"}), 0) << pdf;
  std::string xml;
  EXPECT_TRUE(common::ReadFileBytes(work + "/outline.xml", xml));
  std::vector<std::pair<int, std::string>> items;
  const std::string open = "<item page=\"";
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const size_t close = xml.find("\">", at), end = xml.find("</item>", at);
    std::string title = xml.substr(close + 2, end - close - 2);
    for (size_t amp = title.find("&amp;"); amp != std::string::npos; amp = title.find("&amp;", amp + 1))
      title.replace(amp, 5, "&");
    items.emplace_back(std::stoi(xml.substr(at + open.size(), close - at - open.size())), title);
  }
  return items;
}

// The pages that the links and bookmarks of a PDF lead to, as pdftohtml reads them ("<a href="links.html#3">").
std::vector<int> PdfLinkPages(const std::string& pdf, const std::string& work) {
  const std::string tool = common::FindProgram("pdftohtml");
  EXPECT_EQ(common::RunProgram(tool, {"pdftohtml", "-i", "-q", "-noframes", pdf, work + "/links"}), 0) << pdf;
  std::string html;
  EXPECT_TRUE(common::ReadFileBytes(work + "/links.html", html));
  std::vector<int> pages;
  const std::string open = "<a href=\"links.html#";
  for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1))
    pages.push_back(std::stoi(html.substr(at + open.size())));
  return pages;
}

// Every run of blanks, TABs and line ends as one blank, so that a heading wrapped by the page still matches.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // The printer's fonts join "fi", "fl" and "ff" into ligatures, which the reader gives back as one character.
  static const std::pair<const char*, const char*> kLigatures[] = {{"\xEF\xAC\x80", "ff"},
                                                                   {"\xEF\xAC\x81", "fi"},
                                                                   {"\xEF\xAC\x82", "fl"},
                                                                   {"\xEF\xAC\x83", "ffi"},
                                                                   {"\xEF\xAC\x84", "ffl"}};
  for (const auto& [joined, letters] : kLigatures)
    for (size_t at = out.find(joined); at != std::string::npos; at = out.find(joined, at)) out.replace(at, 3, letters);
  return out;
}

// The headings of a Markdown text as a reader sees them: without the leading marks and the emphasis and code
// marks.
std::vector<std::string> Headings(const std::string& markdown) {
  std::vector<std::string> headings;
  size_t start = 0;
  bool inCode = false;
  while (start < markdown.size()) {
    size_t end = markdown.find('\n', start);
    if (end == std::string::npos) end = markdown.size();
    std::string line = markdown.substr(start, end - start);
    start = end + 1;
    if (line.rfind("```", 0) == 0) inCode = !inCode;
    if (inCode || line.rfind('#', 0) != 0) continue;
    size_t text = line.find_first_not_of('#');
    if (text == std::string::npos || line[text] != ' ') continue;
    std::string heading;
    for (char c : line.substr(text + 1))
      if (c != '*' && c != '`') heading += c;
    headings.push_back(Squeezed(heading));
  }
  return headings;
}

// The cells of the rows of the Markdown table whose head row starts with head (the head and the rule row left
// out), each cell trimmed.
std::vector<std::vector<std::string>> TableRows(const std::string& markdown, const std::string& head) {
  std::vector<std::vector<std::string>> rows;
  size_t at = markdown.find("\n| " + head);
  if (at == std::string::npos) return rows;
  at = markdown.find('\n', at + 1);  // the rule row
  if (at != std::string::npos) at = markdown.find('\n', at + 1);
  while (at != std::string::npos && markdown.compare(at + 1, 1, "|") == 0) {
    const size_t end = markdown.find('\n', at + 1);
    const std::string line = markdown.substr(at + 2, end - at - 2);
    std::vector<std::string> cells;
    for (size_t from = 0, bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1) {
      std::string cell = line.substr(from, bar - from);
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    rows.push_back(cells);
    at = end;
  }
  return rows;
}

// The names in backquotes of a cell ("`a`, `b`" gives a and b).
std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> names;
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    names.push_back(cell.substr(open + 1, close - open - 1));
    open = close;
  }
  return names;
}

// An environment variable set (or unset, for nullptr) while the object lives.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~TScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Where the workbench puts each file and folder it writes, for the environment of the moment: the options file
// of the user's folders, the removed-terms store as the store opens it in the data folder, the warehouse of the
// project and document code, and the int/ of the work folder that the options give when Twinex.ini names none.
std::map<std::string, std::string> WrittenPlaces(const std::string& programFolder, const std::string& work) {
  const twinlex::TFolders folders = twinlex::UserFolders(QString::fromStdString(programFolder));
  std::map<std::string, std::string> places;
  places["Twinex.ini"] = folders.OptionsFile().toStdString();

  twinlex::TFoldersPart part;
  part.FAppDir = folders.program;
  part.FDataDir = folders.data;
  fs::create_directories(folders.data.toStdString());
  twinlex::TDelTermStore store([](const QString&) {});
  if (store.BindSqlite() && store.OpenDelTermStore(part.DataDir())) {
    store.Close();
    for (const fs::directory_entry& entry : fs::directory_iterator(folders.data.toStdString()))
      if (entry.path().filename() == "Deleted.db") places["Deleted.db"] = entry.path().string();
  }
  places["Documents_Warehouse/"] = twinlex::WarehouseFolder(part).toStdString();

  const twinlex::TIniFile none(QString::fromStdString(work + "/no-options.ini"));
  const twinlex::TPathOptions paths = twinlex::ReadPathOptions(none, folders.program, folders.documents, folders.work);
  places["int/"] = paths.FMonvornPath.toStdString() + "/int";
  for (auto& [name, path] : places)
    if (name.back() == '/' && (path.empty() || path.back() != '/')) path += '/';
  return places;
}

class GuidePrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    dir_ = folder_.path().toStdString();
    printer_ = Printer();
    ASSERT_FALSE(printer_.empty()) << "twinlex_guide_pdf is not built in " << BinDir();
  }
  int Print(const std::string& markdown, const std::string& pdf) {
    common::WriteFileBytes(dir_ + "/guide.md", markdown);
    return common::RunProgram(printer_, {"twinlex_guide_pdf", dir_ + "/guide.md", pdf});
  }
  void WritePicture(const std::string& name, int width, int height) {
    fs::create_directories(dir_ + "/images");
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 128));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir_ + "/images/" + name)));
  }

  QTemporaryDir folder_;
  std::string dir_;
  std::string printer_;
};

}  // namespace

TEST(UserGuide, TheBuildPrintsItIntoTheProgramFolderAndEveryHeadingReadsBack) {
  const std::string pdf = BinDir() + "/Twinlex User Guide.pdf";
  std::string bytes;
  ASSERT_TRUE(common::ReadFileBytes(pdf, bytes)) << pdf;
  ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);

  std::string markdown;
  ASSERT_TRUE(common::ReadFileBytes(SourceDir() + "/docs/user-guide.md", markdown));
  const std::vector<std::string> headings = Headings(markdown);
  ASSERT_GT(headings.size(), 10u);
  EXPECT_EQ(headings.front(), "Twinlex User Guide");

  QTemporaryDir work;
  const std::optional<std::string> text = PdfText(pdf, work.path().toStdString());
  if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const std::string read = Squeezed(*text);
  for (const std::string& heading : headings) EXPECT_NE(read.find(heading), std::string::npos) << heading;
}

// Qt draws a paragraph that a page break divides with the line above the break into the next page too, unseen
// (clipped) but in the page's text, where a reader's search finds it twice.
TEST(UserGuide, NoLineIsRepeatedAcrossAPageBreak) {
  const std::string pdf = BinDir() + "/Twinlex User Guide.pdf";
  QTemporaryDir work;
  const auto pages = PdfPageLines(pdf, work.path().toStdString());
  if (!pages) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  ASSERT_GT(pages->size(), 10u);
  ExpectNoLineRepeatedAcrossPageBreaks(*pages);
}

// The guide opens at its contents: a bookmark per heading in the order of the Markdown, the contents on the
// first page list every heading below the title with the page its bookmark leads to, and each entry and each
// cross-reference is a link.
TEST(UserGuide, ItsContentsAndBookmarksLeadToEveryHeading) {
  const std::string pdf = BinDir() + "/Twinlex User Guide.pdf";
  std::string markdown;
  ASSERT_TRUE(common::ReadFileBytes(SourceDir() + "/docs/user-guide.md", markdown));
  const std::vector<std::string> headings = Headings(markdown);
  QTemporaryDir work;
  const auto outline = PdfOutline(pdf, work.path().toStdString());
  if (!outline) GTEST_SKIP() << "pdftohtml (poppler-utils) is not installed";
  ASSERT_EQ(outline->size(), headings.size());
  for (size_t i = 0; i < headings.size(); ++i) EXPECT_EQ(Squeezed((*outline)[i].second), headings[i]);

  std::string bytes;
  ASSERT_TRUE(common::ReadFileBytes(pdf, bytes));
  EXPECT_NE(bytes.find("/PageMode /UseOutlines"), std::string::npos);
  const std::string tool = common::FindProgram("pdftotext");
  const std::string contents = work.path().toStdString() + "/contents.txt";
  ASSERT_EQ(common::RunProgram(tool, {"pdftotext", "-layout", "-f", "1", "-l", "2", "-enc", "UTF-8", pdf, contents}),
            0);
  std::string text;
  ASSERT_TRUE(common::ReadFileBytes(contents, text));
  const std::string read = Squeezed(text);
  ASSERT_NE(read.find("Contents"), std::string::npos);
  size_t at = read.find("Contents");
  for (size_t i = 1; i < headings.size(); ++i) {
    const std::string entry = headings[i] + " " + std::to_string((*outline)[i].first);
    const size_t found = read.find(entry, at);
    EXPECT_NE(found, std::string::npos) << entry;
    if (found != std::string::npos) at = found;
  }

  const std::vector<int> links = PdfLinkPages(pdf, work.path().toStdString());
  size_t references = 0;
  for (size_t p = markdown.find("](#"); p != std::string::npos; p = markdown.find("](#", p + 1)) ++references;
  EXPECT_GT(references, 0u);
  // pdftohtml lists the bookmarks among the links: one per heading, one per contents entry, and the references
  // (one that wraps onto a second line is a link on each).
  EXPECT_GE(links.size(), 2 * headings.size() - 1 + references);
  EXPECT_LE(links.size(), 2 * headings.size() - 1 + 2 * references);
}

TEST(UserGuide, EveryPictureItNamesIsInTheSourceFolder) {
  std::string markdown;
  ASSERT_TRUE(common::ReadFileBytes(SourceDir() + "/docs/user-guide.md", markdown));
  for (size_t at = markdown.find("]("); at != std::string::npos; at = markdown.find("](", at + 2)) {
    const size_t end = markdown.find(')', at);
    ASSERT_NE(end, std::string::npos);
    const std::string target = markdown.substr(at + 2, end - at - 2);
    if (target.rfind("images/", 0) != 0) continue;
    EXPECT_TRUE(fs::is_regular_file(SourceDir() + "/docs/" + target)) << target;
  }
}

// The screenshot script writes its pictures into docs/images; one the guide never names is a picture the reader
// never sees (and one that a renamed step of the script left behind).
TEST(UserGuide, EveryPictureOfTheSourceFolderIsPlacedInTheGuide) {
  std::string markdown;
  ASSERT_TRUE(common::ReadFileBytes(SourceDir() + "/docs/user-guide.md", markdown));
  int pictures = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourceDir() + "/docs/images")) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    const std::string link = "](images/" + entry.path().filename().string() + ")";
    EXPECT_NE(markdown.find(link), std::string::npos) << entry.path().filename();
  }
  EXPECT_GT(pictures, 0);
}

// The source list keeps the order in which the engine's results are read: each candidate by how often the engine
// found it, while a merged variant shows the sum of both (so that it can stand below rows of smaller numbers). The
// guide must say so, not that the list runs from the largest number shown.
TEST(UserGuide, TheSourceListsOrderIsDescribedAsTheProgramKeepsIt) {
  std::string markdown;
  ASSERT_TRUE(common::ReadFileBytes(SourceDir() + "/docs/user-guide.md", markdown));
  const size_t step = markdown.find("### 4. Walk the candidates");
  ASSERT_NE(step, std::string::npos);
  const std::string text = Squeezed(markdown.substr(step, markdown.find("\n### ", step + 1) - step));
  EXPECT_EQ(text.find("most frequent first"), std::string::npos);
  EXPECT_NE(text.find("in the order of how often each was found on its own"), std::string::npos);
  EXPECT_NE(text.find("keep their own places, so a row can stand below rows with smaller numbers"), std::string::npos);
}

// The guide's table of the files the program writes names each of them once, in the folder where the program puts
// it for a user with a home of their own and no XDG variables; and the sentences on the XDG variables say what the
// code does with them. The program folder's table names only files that the build puts there, none of them written.
TEST(UserGuide, ItsTableOfFilesAndFoldersNamesTheFoldersTheProgramUses) {
  std::string markdown;
  ASSERT_TRUE(common::ReadFileBytes(SourceDir() + "/docs/user-guide.md", markdown));
  const auto own = TableRows(markdown, "File or folder (in your own folders) |");
  const auto program = TableRows(markdown, "File or folder (in the program folder) |");
  ASSERT_FALSE(own.empty());
  ASSERT_FALSE(program.empty());

  QTemporaryDir work;
  const std::string root = work.path().toStdString();
  const std::string home = root + "/home", tmp = root + "/tmp";
  fs::create_directories(home);
  fs::create_directories(tmp);
  const TScopedEnv homeEnv("HOME", home.c_str()), tmpEnv("TMPDIR", tmp.c_str());
  const TScopedEnv config("XDG_CONFIG_HOME", nullptr), data("XDG_DATA_HOME", nullptr);
  const std::map<std::string, std::string> places = WrittenPlaces(BinDir(), root);
  ASSERT_EQ(places.size(), 4u);

  // The guide's folder as a path here: "~" the home, "/tmp/" the temporary folder, the user number filled in.
  auto expand = [&](std::string folder) {
    if (folder.rfind("~/", 0) == 0)
      folder = home + folder.substr(1);
    else if (folder.rfind("/tmp/", 0) == 0)
      folder = tmp + folder.substr(4);
    const std::string user = "<your user number>";
    if (const size_t at = folder.find(user); at != std::string::npos)
      folder.replace(at, user.size(), std::to_string(::getuid()));
    return folder;
  };
  std::map<std::string, std::string> guide;
  for (const auto& row : own) {
    ASSERT_GE(row.size(), 3u);
    const std::vector<std::string> names = Quoted(row[0]), folders = Quoted(row[1]);
    ASSERT_EQ(names.size(), 1u) << row[0];
    ASSERT_EQ(folders.size(), 1u) << row[1];
    EXPECT_TRUE(guide.emplace(names[0], expand(folders[0]) + names[0]).second) << names[0] << " is listed twice";
  }
  EXPECT_EQ(guide, places);

  for (const auto& row : program) {
    ASSERT_GE(row.size(), 2u);
    for (const std::string& name : Quoted(row[0])) {
      EXPECT_TRUE(fs::exists(BinDir() + "/" + name)) << name << " is not in the program folder";
      EXPECT_EQ(places.count(name), 0u) << name << " is written by the program";
    }
  }

  // With the XDG variables set, the options file and the data files move where the guide says.
  const std::string xdgConfig = root + "/cfg", xdgData = root + "/data";
  const TScopedEnv setConfig("XDG_CONFIG_HOME", xdgConfig.c_str()), setData("XDG_DATA_HOME", xdgData.c_str());
  const std::map<std::string, std::string> moved = WrittenPlaces(BinDir(), root);
  const std::string read = Squeezed(markdown);
  EXPECT_NE(read.find("`Twinex.ini` is in `$XDG_CONFIG_HOME/twinlex/`"), std::string::npos);
  EXPECT_NE(read.find("`Deleted.db` and `Documents_Warehouse/` are in `$XDG_DATA_HOME/twinlex/`"), std::string::npos);
  EXPECT_EQ(moved.at("Twinex.ini"), xdgConfig + "/twinlex/Twinex.ini");
  EXPECT_EQ(moved.at("Deleted.db"), xdgData + "/twinlex/Deleted.db");
  EXPECT_EQ(moved.at("Documents_Warehouse/"), xdgData + "/twinlex/Documents_Warehouse/");
}

TEST_F(GuidePrinterTest, PrintsTextAndPicturesIntoTheNamedFile) {
  WritePicture("wide.png", 3000, 400);  // wider than the page: scaled down to the text width
  WritePicture("small.png", 200, 100);
  const std::string pdf = dir_ + "/out.pdf";
  ASSERT_EQ(Print("# A Title\n\nSome *plain* text.\n\n![wide](images/wide.png)\n\n![small](images/small.png)\n\n"
                  "| Key | Meaning |\n|---|---|\n| `in=` | the input |\n",
                  pdf),
            0);
  std::string bytes;
  ASSERT_TRUE(common::ReadFileBytes(pdf, bytes));
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_FALSE(fs::exists(pdf + ".part"));
  const std::optional<std::string> text = PdfText(pdf, dir_);
  if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const std::string read = Squeezed(*text);
  for (const char* expected : {"A Title", "Some plain text.", "Key", "Meaning", "in=", "the input"})
    EXPECT_NE(read.find(expected), std::string::npos) << expected;
}

// A picture in a numbered step is drawn indented by the list; scaled to the whole text width it would lose its
// right part (the page clips it at the text's edge). The picture printed whole keeps its proportions.
TEST_F(GuidePrinterTest, AWidePictureInAListStepIsPrintedWhole) {
  WritePicture("wide.png", 3000, 400);
  const std::string pdf = dir_ + "/out.pdf";
  ASSERT_EQ(Print("# Steps\n\n1. Open the page.\n\n   ![wide](images/wide.png)\n\n2. Close it.\n", pdf), 0);
  const std::string renderer = common::FindProgram("pdftoppm");
  if (renderer.empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  ASSERT_EQ(common::RunProgram(renderer, {"pdftoppm", "-r", "100", "-f", "1", "-l", "1", "-png", pdf, dir_ + "/page"}),
            0);
  QImage page;
  for (const char* name : {"/page-1.png", "/page-01.png"})
    if (page.isNull()) page.load(QString::fromStdString(dir_ + name));
  ASSERT_FALSE(page.isNull());
  // The picture is the only dark area of the page (the text is small and above it; its frame is grey).
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb pixel = page.pixel(x, y);
      if (qBlue(pixel) < 100 || qRed(pixel) > 60 || qGreen(pixel) > 60) continue;  // navy only
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  ASSERT_GE(right, left);
  const double shown = static_cast<double>(right - left + 1) / (bottom - top + 1);
  EXPECT_NEAR(shown, 3000.0 / 400.0, 0.3);
  // A4 is 210 mm wide, the right margin 20 mm.
  EXPECT_LT(right, page.width() - page.width() * 18 / 210);
}

TEST_F(GuidePrinterTest, AMissingOrUnreadablePictureMakesNoGuideAndKeepsTheEarlierOne) {
  const std::string pdf = dir_ + "/out.pdf";
  common::WriteFileBytes(pdf, "earlier guide");
  common::WriteFileBytes(dir_ + "/broken.png", "not a picture");
  for (const char* markdown : {"# T\n\n![gone](images/gone.png)\n", "# T\n\n![broken](broken.png)\n"}) {
    SCOPED_TRACE(markdown);
    EXPECT_EQ(Print(markdown, pdf), 1);
    std::string bytes;
    ASSERT_TRUE(common::ReadFileBytes(pdf, bytes));
    EXPECT_EQ(bytes, "earlier guide");
    EXPECT_FALSE(fs::exists(pdf + ".part"));
  }
}

TEST_F(GuidePrinterTest, CrossReferencesAndContentsEntriesLeadToTheirHeadings) {
  const std::string pdf = dir_ + "/out.pdf";
  std::string markdown = "# Title\n\nRead on, see [The end](#the-end).\n\n## First part\n\n";
  for (int i = 0; i < 120; ++i) markdown += "Line " + std::to_string(i) + " of the first part.\n\n";
  markdown += "### A detail\n\nMore.\n\n## The end\n\nDone; back to [First part](#first-part).\n";
  ASSERT_EQ(Print(markdown, pdf), 0);
  const auto outline = PdfOutline(pdf, dir_);
  if (!outline) GTEST_SKIP() << "pdftohtml (poppler-utils) is not installed";
  ASSERT_EQ(outline->size(), 4u);
  EXPECT_EQ((*outline)[0], (std::pair<int, std::string>{1, "Title"}));
  EXPECT_EQ((*outline)[1], (std::pair<int, std::string>{2, "First part"}));  // the contents fill page 1
  EXPECT_EQ((*outline)[3].second, "The end");
  const int end = (*outline)[3].first;
  EXPECT_GT(end, 3);
  std::vector<int> links = PdfLinkPages(pdf, dir_);
  std::sort(links.begin(), links.end());
  // The four bookmarks (pdftohtml lists them as links too), three contents entries and two cross-references.
  const int detail = (*outline)[2].first;
  std::vector<int> expected{1, 2, detail, end, 2, detail, end, end, 2};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(links, expected);
}

// Paragraphs of several lines, some of which fall on a page break: every line is read once, in its order.
TEST_F(GuidePrinterTest, APageBreakInAParagraphRepeatsNoLine) {
  const std::string pdf = dir_ + "/out.pdf";
  std::string markdown = "# Title\n\n";
  std::vector<std::string> words;
  for (int paragraph = 0; paragraph < 60; ++paragraph) {
    for (int word = 0; word < 70; ++word) {
      words.push_back("p" + std::to_string(paragraph) + "w" + std::to_string(word));
      markdown += words.back() + ' ';
    }
    markdown += "\n\n";
  }
  ASSERT_EQ(Print(markdown, pdf), 0);
  const auto pages = PdfPageLines(pdf, dir_);
  if (!pages) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  ASSERT_GE(pages->size(), 4u);
  ExpectNoLineRepeatedAcrossPageBreaks(*pages);
  // Every word once, in the order written.
  std::vector<std::string> read;
  for (const auto& lines : *pages)
    for (const std::string& line : lines)
      for (size_t from = 0; from < line.size();) {
        const size_t to = std::min(line.find(' ', from), line.size());
        if (to > from && line[from] == 'p') read.push_back(line.substr(from, to - from));
        from = to + 1;
      }
  EXPECT_EQ(read, words);
}

TEST_F(GuidePrinterTest, ALinkToNoHeadingMakesNoGuide) {
  const std::string pdf = dir_ + "/out.pdf";
  EXPECT_EQ(Print("# T\n\nSee [Nothing](#nothing).\n", pdf), 1);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(pdf + ".part"));
  EXPECT_FALSE(fs::exists(pdf + ".print"));
}

TEST_F(GuidePrinterTest, AMissingSourceOrWrongArgumentsFail) {
  const std::string pdf = dir_ + "/out.pdf";
  EXPECT_EQ(common::RunProgram(printer_, {"twinlex_guide_pdf", dir_ + "/none.md", pdf}), 1);
  EXPECT_EQ(common::RunProgram(printer_, {"twinlex_guide_pdf", dir_ + "/none.md"}), 1);
  EXPECT_FALSE(fs::exists(pdf));
}
