// TContextMemo: a long line held as paragraphs of bounded length, with the breaks the memo added marked on the
// paragraph after each; reading, copying and pasting without them.
#include "workbench/gui/termbase/context_memo.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <vector>

namespace twinlex {

namespace {

// A property of a paragraph's format: the break before it is one the memo added.
constexpr int kAfterAddedBreak = QTextFormat::UserProperty + 1;

bool AfterAddedBreak(const QTextBlock& block) { return block.blockFormat().boolProperty(kAfterAddedBreak); }

void MarkAddedBreak(QTextCursor& cursor, bool added) {
  QTextBlockFormat format = cursor.blockFormat();
  if (added)
    format.setProperty(kAfterAddedBreak, true);
  else
    format.clearProperty(kAfterAddedBreak);
  cursor.setBlockFormat(format);
}

// The characters a plain-text edit takes for a line break (CR LF counts as one): LF, CR, the paragraph
// separator and the two frame marks.
bool IsLineBreak(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Where the piece of a line that starts at from ends: the whole rest when it is short enough, else after the last
// blank of the piece's second half, else at the length (never between the two halves of a surrogate pair).
qsizetype PieceEnd(QStringView line, qsizetype from) {
  const qsizetype end = from + TContextMemo::kPieceLength;
  if (end >= line.size()) return line.size();
  for (qsizetype i = end; i > from + TContextMemo::kPieceLength / 2; --i)
    if (line[i - 1] == u' ' || line[i - 1] == u'\t') return i;
  return line[end - 1].isHighSurrogate() ? end - 1 : end;
}

}  // namespace

TContextMemo::TContextMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TContextMemo::SetText(const QString& text, int selectionStart, int selectionLength) {
  // Every paragraph, LF between them, and the numbers of those after a break the memo adds. A position of the
  // text is the position in this string of the character it names (or of the paragraph's end).
  QString paragraphs;
  paragraphs.reserve(text.size() + text.size() / (kPieceLength / 2) + 1);
  std::vector<int> added;
  int paragraph = 0;
  const qsizetype selectionEnd = qsizetype{selectionStart} + selectionLength;
  qsizetype shownStart = -1, shownEnd = -1;
  auto place = [&](qsizetype position, qsizetype from, qsizetype to, qsizetype& shown) {
    if (shown < 0 && position <= to) shown = paragraphs.size() + std::max<qsizetype>(position - from, 0);
  };
  for (qsizetype lineStart = 0, i = 0;; ++i) {
    if (i < text.size() && !IsLineBreak(text[i])) continue;
    const QStringView line = QStringView(text).mid(lineStart, i - lineStart);
    for (qsizetype from = 0;;) {
      const qsizetype to = PieceEnd(line, from);
      place(selectionStart, lineStart + from, lineStart + to, shownStart);
      place(selectionEnd, lineStart + from, lineStart + to, shownEnd);
      paragraphs += line.mid(from, to - from);
      if (to >= line.size()) break;
      paragraphs += u'\n';
      added.push_back(++paragraph);
      from = to;
    }
    if (i >= text.size()) break;
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    paragraphs += u'\n';
    ++paragraph;
    lineStart = i + 1;
  }
  setPlainText(paragraphs);

  QTextDocument* doc = document();
  if (!added.empty()) {
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);  // the marks are part of what the memo was given
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (const int number : added) {
      cursor.setPosition(doc->findBlockByNumber(number).position());
      MarkAddedBreak(cursor, true);
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
  }
  // A position past the text selects up to its end.
  const int last = doc->characterCount() - 1;
  auto shown = [last](qsizetype position) {
    return static_cast<int>(position < 0 ? last : std::min<qsizetype>(position, last));
  };
  QTextCursor selection(doc);
  selection.setPosition(shown(shownStart));
  selection.setPosition(shown(shownEnd), QTextCursor::KeepAnchor);
  setTextCursor(selection);
}

QString TContextMemo::TextBetween(int from, int to) const {
  QString text;
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    const int start = block.position();
    if (start > from && !AfterAddedBreak(block)) text += u'\n';  // the break before the paragraph is in range
    const QString paragraph = block.text();
    const qsizetype a = std::max(from - start, 0), b = std::min<qsizetype>(to - start, paragraph.size());
    if (b > a) text += QStringView(paragraph).mid(a, b - a);
  }
  return text;
}

QString TContextMemo::Text() const { return TextBetween(0, document()->characterCount() - 1); }

QMimeData* TContextMemo::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* data = new QMimeData;
  data->setText(TextBetween(cursor.selectionStart(), cursor.selectionEnd()));
  return data;
}

void TContextMemo::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText() || isReadOnly()) return;
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  const int start = cursor.position();
  cursor.insertText(source->text());
  const int end = cursor.position();
  // A paragraph that begins within the pasted text follows one of its line breaks, whatever format it took over.
  for (QTextBlock block = document()->findBlock(start).next(); block.isValid() && block.position() <= end;
       block = block.next()) {
    if (!AfterAddedBreak(block)) continue;
    QTextCursor at(block);
    MarkAddedBreak(at, false);
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

}  // namespace twinlex
