// The record card's context memo (offscreen): a line longer than its piece length is held in paragraphs of at
// most that length, and what the memo gives back (its text, a copy) never holds the breaks it added, whatever
// the user pastes, deletes or undoes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

#include "workbench/gui/termbase/context_memo.h"
#include "workbench/tests/support/fake_services.h"

namespace twinlex {
namespace {

QString MemoWords(qsizetype length) {
  QString text;
  text.reserve(length);
  for (qsizetype i = 0; i < length; ++i) text += i % 6 == 5 ? QChar(u' ') : QChar(static_cast<char16_t>(u'a' + i % 26));
  return text;
}

class ContextMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    memo_ = std::make_unique<TContextMemo>();
  }

  int LongestParagraph() const {
    int longest = 0;
    for (QTextBlock b = memo_->document()->begin(); b.isValid(); b = b.next())
      longest = std::max(longest, b.length() - 1);
    return longest;
  }
  // The document position of the paragraph's start.
  int ParagraphStart(int number) const { return memo_->document()->findBlockByNumber(number).position(); }
  void Select(int from, int to) {
    QTextCursor cursor(memo_->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    memo_->setTextCursor(cursor);
  }

  std::unique_ptr<TContextMemo> memo_;  // made once the application exists
};

TEST_F(ContextMemoTest, ALongLineIsHeldInShortParagraphsAndGivenBackWhole) {
  const QString oneWord = QString(TContextMemo::kPieceLength - 1, u'a') + QStringLiteral("\U0001F600") +
                          QString(3 * TContextMemo::kPieceLength, u'b');  // a pair across the first piece's end
  const QString words = MemoWords(1048576);
  const QString mixed = QStringLiteral("first\r\nsecond\n") + MemoWords(10000) + QStringLiteral("\rlast\u2029end");
  const struct {
    const char* name;
    QString text;
    QString expected;  // line breaks as LF
  } cases[] = {
      {"short", QStringLiteral(" * The apple pie."), QStringLiteral(" * The apple pie.")},
      {"words", words, words},
      {"one word", oneWord, oneWord},
      {"lines", mixed, QStringLiteral("first\nsecond\n") + MemoWords(10000) + QStringLiteral("\nlast\nend")},
      {"blanks of other kinds", QStringLiteral("a\u00A0b\u2028c\td"), QStringLiteral("a\u00A0b\u2028c\td")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    memo_->SetText(c.text);
    EXPECT_TRUE(memo_->Text() == c.expected);
    EXPECT_LE(LongestParagraph(), TContextMemo::kPieceLength);
    EXPECT_FALSE(memo_->document()->isUndoAvailable());
  }
  // The pieces of words end after a blank.
  memo_->SetText(words);
  EXPECT_EQ(memo_->document()->firstBlock().text().back(), u' ');
}

TEST_F(ContextMemoTest, TheSelectionNamesPositionsOfTheTextGiven) {
  const QString text = QStringLiteral("x\r\ny\r\n") + MemoWords(20000) + QStringLiteral("TERM") + MemoWords(10);
  memo_->SetText(text, static_cast<int>(text.indexOf("TERM")), 4);
  EXPECT_EQ(memo_->textCursor().selectedText(), "TERM");
  memo_->SetText(QStringLiteral("short"), 100, 4);  // past the end: the end
  EXPECT_EQ(memo_->textCursor().position(), 5);
}

TEST_F(ContextMemoTest, EditsKeepTheTextsOwnBreaksOnly) {
  const QString line = QString(3 * TContextMemo::kPieceLength, u'w');
  memo_->SetText(line);
  ASSERT_GE(memo_->document()->blockCount(), 3);
  const int second = ParagraphStart(1);  // one added break before it: text position second - 1

  // A copy across an added break leaves it out.
  Select(second - 10, second + 10);
  memo_->copy();
  EXPECT_EQ(QApplication::clipboard()->text(), line.mid(second - 10, 19));

  // A paste inside a paragraph after an added break: its own line break stays, the added one stays out.
  Select(second + 100, second + 100);
  QApplication::clipboard()->setText(QStringLiteral("x\ny"));
  memo_->paste();
  QString expected = line;
  expected.insert(second + 99, QStringLiteral("x\ny"));
  EXPECT_TRUE(memo_->Text() == expected);
  memo_->undo();
  EXPECT_TRUE(memo_->Text() == line);
  memo_->redo();
  EXPECT_TRUE(memo_->Text() == expected);
  memo_->undo();

  // Backspace at the start of a paragraph after an added break joins the pieces only; undo splits them again.
  Select(second, second);
  QTest::keyClick(memo_.get(), Qt::Key_Backspace);
  EXPECT_TRUE(memo_->Text() == line);
  memo_->undo();
  EXPECT_TRUE(memo_->Text() == line);
  EXPECT_LE(LongestParagraph(), TContextMemo::kPieceLength);

  // Typed text at either side of an added break is text, nothing more.
  Select(second - 1, second - 1);
  QTest::keyClicks(memo_.get(), "A");
  Select(second + 1, second + 1);
  QTest::keyClicks(memo_.get(), "B");
  expected = line;
  expected.insert(second - 1, u'B').insert(second - 1, u'A');
  EXPECT_TRUE(memo_->Text() == expected);
}

}  // namespace
}  // namespace twinlex
