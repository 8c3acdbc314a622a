#pragma once
// TContextMemo: the record card's context editor, a plain-text memo that opens a context of any length at once.
//
// A plain-text edit lays each paragraph out whole, and the text layout takes some 35 bytes a character for it,
// again at each paint: one line of a million characters (a context at its bound) held the window for seconds,
// more than twice as long as half of it, since buffers that large come fresh from the system each time. The memo
// therefore holds a line longer than kPieceLength as several paragraphs, each ending after a blank where its
// second half has one, else at the length. Those breaks are the memo's own: the paragraph after one is marked,
// they are not part of Text(), a copy leaves them out, and the line breaks a paste brings stay the text's own.
// Only the paragraphs on screen are laid out, so opening takes time in proportion to the text.
#include <QPlainTextEdit>
#include <QString>

namespace twinlex {

class TContextMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  // The longest paragraph the memo lays out.
  static constexpr int kPieceLength = 4096;

  explicit TContextMemo(QWidget* parent = nullptr);

  // The memo holds the text, with nothing to undo, and selects selectionLength characters of it from
  // selectionStart on (positions of text, from 0). A line break of the text (CR LF, CR, LF, U+2029) is one
  // line break of the memo, as a plain-text edit reads it.
  void SetText(const QString& text, int selectionStart = 0, int selectionLength = 0);
  // What the memo holds, its lines joined by LF, without the breaks it added.
  QString Text() const;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // The text between two positions of the document, without the breaks the memo added.
  QString TextBetween(int from, int to) const;
};

}  // namespace twinlex
