// The import-files dialog's rules: which files a list takes and how the target list is reordered.
#include <gtest/gtest.h>

#include <QDir>

#include "workbench/core/documents/import_files.h"
#include "workbench/tests/support/documents_support.h"

namespace twinlex {
namespace {

using testing::TWorkbenchFolder;
using testing::WriteBytes;

TEST(MaskMatches, SystemMasksWithoutRegardToCase) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"*_BT.HTM", "a_bt.htm", true},
      {"*_BT.HTM", "a_BT.HTM.bak", false},
      {"*_BT.HTM", "a_BT.html", false},
      {"*_BT.HTM", "_BT.HTM", true},
      {"*.tmx", "Memory.TMX", true},
      {"*.tmx", "memory.tmx.txt", false},
      // Only '*' and '?' are wildcards: brackets and backslashes stand for themselves.
      {"x[1].txt", "x[1].txt", true},
      {"x[1].txt", "x1.txt", false},
      {"[ab].txt", "a.txt", false},
      {"a\\*.txt", "a\\b.txt", true},
      {"a\\*.txt", "a*.txt", false},
      {"a\\?", "a?", false},
      {"?.txt", "\xc3\xa9.txt", true},
      {"?.txt", "\xf0\x9d\x84\x9e.txt", true},
      {"?.txt", "ab.txt", false},
      {"*", "", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"*a?", "AAAB", true},
      {"\xc3\x89*", "\xc3\xa9t\xc3\xa9", true},
      {"", "a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MaskMatches(QString::fromUtf8(c.mask), QString::fromUtf8(c.name)), c.matches) << c.mask << " " << c.name;
}

class ImportFilesTest : public ::testing::Test {
 protected:
  ImportFilesTest() {
    dir = folder.Docs();
    for (const char* name : {"b.doc", "A.doc", ".hidden.doc", "README", "x_bt.htm", "y_BT.HTM", "y_BT.HTM.bak",
                             "a[1].txt", "a*b.txt", "trail.txt "})
      WriteBytes(dir + name, "x");
    QDir(dir).mkpath("sub.doc");
  }
  TWorkbenchFolder folder;
  QString dir;
};

TEST_F(ImportFilesTest, AFolderGivesItsPlainVisibleFilesInNameOrder) {
  QStringList rows, refused;
  EXPECT_EQ(AddFilesByMask(dir, "*.*", rows, &refused), 7);
  EXPECT_EQ(rows, (QStringList{dir + "A.doc", dir + "a[1].txt", dir + "b.doc", dir + "README", dir + "x_bt.htm",
                               dir + "y_BT.HTM", dir + "y_BT.HTM.bak"}));
  EXPECT_EQ(refused, (QStringList{dir + "a*b.txt", dir + "trail.txt "}));
  QStringList bitexts;
  AddFilesByMask(dir.chopped(1), "*_BT.HTM", bitexts);  // a folder without its trailing '/'
  EXPECT_EQ(bitexts, (QStringList{dir + "x_bt.htm", dir + "y_BT.HTM"}));
  // The same folder again adds nothing.
  EXPECT_EQ(AddFilesByMask(dir, "*.*", rows), 7);
  EXPECT_EQ(AddFilesByMask(folder.Root() + "missing", "*.*", rows), 7);
  // A chosen file's name taken as the mask finds that file, brackets and all.
  QStringList chosen;
  EXPECT_EQ(AddFilesByMask(dir, "a[1].txt", chosen), 1);
  EXPECT_EQ(chosen, QStringList{dir + "a[1].txt"});
}

TEST_F(ImportFilesTest, ChosenFilesAreTakenAsTheyAreNeverAsMasks) {
  QStringList rows{dir + "b.doc.bak", dir + "B.DOC"};
  struct Case {
    const char* name;
    TAddOutcome outcome;
  } cases[] = {
      {"b.doc", TAddOutcome::Added},  // a listed path that begins with it, or differs in case, is another file
      {"b.doc", TAddOutcome::AlreadyListed},
      {"a[1].txt", TAddOutcome::Added},  // read as a mask it would match "a1.txt", not itself
      {".hidden.doc", TAddOutcome::Hidden},
      {"sub.doc", TAddOutcome::NotAFile},
      {"missing.doc", TAddOutcome::NotAFile},
      {"a*b.txt", TAddOutcome::Refused},
      {"trail.txt ", TAddOutcome::Refused},  // the converter would trim the blank away
  };
  for (const Case& c : cases) EXPECT_EQ(AddChosenFile(dir + c.name, rows), c.outcome) << c.name;
  EXPECT_EQ(rows, (QStringList{dir + "b.doc.bak", dir + "B.DOC", dir + "b.doc", dir + "a[1].txt"}));
}

TEST(MoveRow, OnlyWithinTheListAndOnlyWithASelection) {
  QStringList rows{"a", "b", "c"};
  EXPECT_EQ(MoveRowUp(rows, 0), -1);
  EXPECT_EQ(MoveRowDown(rows, 2), -1);
  EXPECT_EQ(MoveRowUp(rows, -1), -1);
  EXPECT_EQ(MoveRowDown(rows, -1), -1);
  EXPECT_EQ(MoveRowDown(rows, 3), -1);
  EXPECT_EQ(rows, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(MoveRowUp(rows, 2), 1);
  EXPECT_EQ(rows, (QStringList{"a", "c", "b"}));
  EXPECT_EQ(MoveRowDown(rows, 0), 1);
  EXPECT_EQ(rows, (QStringList{"c", "a", "b"}));
}

TEST(MemoryTypeOfFilter, TheFilterDecidesNotTheExtension) {
  EXPECT_EQ(MemoryTypeOfFilter(1), QStringLiteral("TMX"));
  EXPECT_EQ(MemoryTypeOfFilter(2), QStringLiteral("Trados"));
}

}  // namespace
}  // namespace twinlex
