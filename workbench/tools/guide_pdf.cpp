// Turns the user guide's Markdown into the PDF that Help opens: QTextDocument reads the Markdown (headings,
// lists, tables, code, images), the document is styled for paper (space above headings, ruled tables, shaded
// code), a contents page with the page of every heading follows the title, and the pages are printed through
// QPdfWriter with the page number at the foot of each page. Qt's writer knows no outline and no link within the
// document, so qpdf adds them to the printed file: a bookmark per heading, the contents entries and the
// cross-references ("see [How pairs are scored](#how-pairs-are-scored)", GitHub's anchor of a heading) as links
// to their heading, and the reader opens the guide at its contents with the bookmarks shown. Images are loaded
// from beside the Markdown file. Exits with 1 (and says why) when anything is missing or fails, a link to no
// heading included, so that the build fails rather than ship without a guide; an earlier guide is then left as
// it was.
//   twinlex_guide_pdf <guide.md> <output.pdf>
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <vector>

namespace {

constexpr int kResolution = 300;      // of the PDF's pages, in dots per inch
constexpr qreal kPictureDpi = 150;    // screenshots print at this resolution when they fit the text width
constexpr qreal kFooterInches = 0.3;  // the strip at the foot of each page that holds its number

int Fail(const QString& text) {
  std::fprintf(stderr, "twinlex_guide_pdf: %s\n", qPrintable(text));
  return 1;
}

QImage Framed(const QImage& picture) {
  QImage framed(picture.width() + 2, picture.height() + 2, QImage::Format_RGB32);
  framed.fill(QColor(0x99, 0x99, 0x99));
  QPainter painter(&framed);
  painter.drawImage(1, 1, picture);
  return framed;
}

// Lengths of the text formats. Block margins are in the layout's device pixels; image sizes, table borders and
// paddings are in the screen's pixels, which the layout scales to the device.
struct TUnits {
  qreal devicePerPoint;  // device pixels per point
  qreal screenPerPoint;  // screen pixels per point
};

void StyleBlocks(QTextDocument& doc, const TUnits& u) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    bool changed = false;
    switch (format.headingLevel()) {
      case 0: break;
      case 1:
        format.setBottomMargin(6 * u.devicePerPoint);
        changed = true;
        break;
      case 2:
        format.setTopMargin(16 * u.devicePerPoint);
        format.setBottomMargin(4 * u.devicePerPoint);
        changed = true;
        break;
      default:
        format.setTopMargin(10 * u.devicePerPoint);
        format.setBottomMargin(3 * u.devicePerPoint);
        changed = true;
        break;
    }
    if (format.hasProperty(QTextFormat::BlockCodeLanguage)) {
      // A code block is one text block per line: shaded, indented, and kept on one page where possible.
      format.setBackground(QColor(0xf0, 0xf0, 0xf0));
      format.setLeftMargin(8 * u.devicePerPoint);
      format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
      changed = true;
    }
    if (changed) QTextCursor(block).setBlockFormat(format);
  }
}

void StyleTables(QTextFrame* frame, const TUnits& u) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      QTextTableFormat format = table->format();
      format.setBorderCollapse(true);
      format.setBorder(0.6 * u.screenPerPoint);
      format.setBorderBrush(QColor(0x99, 0x99, 0x99));
      format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setCellSpacing(0);
      format.setCellPadding(2.5 * u.screenPerPoint);
      format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
      format.setHeaderRowCount(1);  // repeated at the top of a page when the table goes on
      table->setFormat(format);
      for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(0, column);
        QTextCharFormat head = cell.format();
        head.setBackground(QColor(0xe4, 0xe4, 0xe4));
        cell.setFormat(head);
      }
    }
    StyleTables(child, u);
  }
}

// The width left for a block's content, in device pixels: the text width less the block's margins and indents
// and, in a list item, the list's indent (a picture in a numbered step is drawn that much further right and
// would lose its right part). Indents count in steps of the document's indent width, in screen pixels.
qreal BlockWidth(const QTextDocument& doc, const QTextBlock& block, qreal textWidth, const TUnits& u) {
  const QTextBlockFormat format = block.blockFormat();
  int steps = format.indent();
  if (const QTextList* list = block.textList()) steps += list->format().indent();
  const qreal indent =
      format.leftMargin() + format.rightMargin() + steps * doc.indentWidth() * u.devicePerPoint / u.screenPerPoint;
  return std::max<qreal>(textWidth - indent, textWidth / 4);
}

// Screenshots print at kPictureDpi, at most as wide as the room their block leaves, keeping their proportions.
void ScaleImages(QTextDocument& doc, qreal textWidth, const TUnits& u) {
  const qreal devicePerImagePixel = kResolution / kPictureDpi;
  const qreal screenPerDevice = u.screenPerPoint / u.devicePerPoint;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const qreal room = BlockWidth(doc, block, textWidth, u);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      if (!format.isValid()) continue;
      const QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
      if (picture.isNull()) continue;
      const qreal scale = std::min<qreal>(devicePerImagePixel, room / picture.width());
      format.setWidth(picture.width() * scale * screenPerDevice);
      format.setHeight(picture.height() * scale * screenPerDevice);
      QTextCursor cursor(&doc);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(format);
    }
  }
}

// Draws every page of the laid-out document, and its number centred in the strip below the text.
bool PrintPages(QTextDocument& doc, QPdfWriter& writer, qreal footer) {
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  const QSizeF page = doc.pageSize();
  QFont numberFont(QStringLiteral("DejaVu Sans"));
  numberFont.setPointSizeF(8);
  const int pages = doc.pageCount();
  for (int index = 0; index < pages; ++index) {
    if (index > 0 && !writer.newPage()) return false;
    const QRectF area(0, index * page.height(), page.width(), page.height());
    painter.save();
    painter.translate(0, -area.top());
    painter.setClipRect(area);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
    painter.setFont(numberFont);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                     QString::number(index + 1));
  }
  return painter.end();
}

// ---- headings, contents and links ----

struct THeading {
  int level = 0;
  QString title;
  QString anchor;    // GitHub's anchor of the heading: "how-pairs-are-scored"
  int position = 0;  // of its block in the document
  int page = 0;      // 0-based, once laid out
  qreal y = 0;       // top of its first line on its page, in device pixels
};

// GitHub's rule: lower case, every character but letters, digits, blanks, '-' and '_' left out, blanks as '-'.
QString Anchor(const QString& title) {
  QString out;
  for (const QChar c : title.toLower()) {
    if (c.isLetterOrNumber() || c == u'-' || c == u'_')
      out += c;
    else if (c == u' ')
      out += u'-';
  }
  return out;
}

std::vector<THeading> FindHeadings(const QTextDocument& doc) {
  std::vector<THeading> headings;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level == 0) continue;
    const QString title = block.text().simplified();
    headings.push_back({level, title, Anchor(title), block.position()});
  }
  return headings;
}

// Where a block's layout stands in the document: its position, plus that of the table cell or other frame it
// lies in (a layout's own position counts from its frame).
QPointF LayoutOrigin(const QTextDocument& doc, const QTextBlock& block) {
  return doc.documentLayout()->blockBoundingRect(block).topLeft();
}

// Where a block's first line lies: page and top on that page.
void Locate(const QTextDocument& doc, int position, qreal pageHeight, int& page, qreal& y) {
  const QTextBlock block = doc.findBlock(position);
  const QTextLayout* layout = block.layout();
  qreal top = LayoutOrigin(doc, block).y();
  if (layout->lineCount() > 0) top += layout->lineAt(0).y();
  page = static_cast<int>(std::floor(top / pageHeight));
  y = top - page * pageHeight;
}

// The contents after the title: "Contents", then a table of one row per heading below the title, its page
// number at the right, and a page break after it. Every entry is a link to its heading. Returns the position of
// each entry's page number, to be filled in once the pages are known, with the index of its heading.
std::vector<std::pair<int, int>> InsertContents(QTextDocument& doc, const std::vector<THeading>& headings,
                                                const TUnits& u) {
  std::vector<std::pair<int, int>> numbers;
  if (headings.size() < 2) return numbers;
  QTextCursor cursor(doc.findBlock(headings.front().position));
  cursor.movePosition(QTextCursor::EndOfBlock);
  QTextBlockFormat titleFormat;
  titleFormat.setTopMargin(12 * u.devicePerPoint);
  titleFormat.setBottomMargin(6 * u.devicePerPoint);
  QTextCharFormat titleChars;
  titleChars.setFontPointSize(14);
  titleChars.setFontWeight(QFont::Bold);
  cursor.insertBlock(titleFormat, titleChars);
  cursor.insertText(QStringLiteral("Contents"));

  QTextTableFormat format;
  format.setBorder(0);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
  format.setCellSpacing(0);
  format.setCellPadding(0.8 * u.screenPerPoint);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  format.setColumnWidthConstraints(
      {QTextLength(QTextLength::PercentageLength, 92), QTextLength(QTextLength::PercentageLength, 8)});
  const int rows = static_cast<int>(headings.size()) - 1;
  QTextTable* table = cursor.insertTable(rows, 2, format);
  for (int row = 0; row < rows; ++row) {
    const THeading& h = headings[static_cast<size_t>(row) + 1];
    QTextCharFormat chars;
    chars.setFontWeight(h.level <= 2 ? QFont::DemiBold : QFont::Normal);
    QTextCursor title = table->cellAt(row, 0).firstCursorPosition();
    QTextBlockFormat indent;
    indent.setLeftMargin((std::max(h.level, 2) - 2) * 14 * u.devicePerPoint);
    if (h.level <= 2 && row > 0) indent.setTopMargin(3 * u.devicePerPoint);
    title.setBlockFormat(indent);
    QTextCharFormat link = chars;
    link.setAnchor(true);
    link.setAnchorHref(u'#' + h.anchor);
    title.insertText(h.title, link);
    QTextCursor number = table->cellAt(row, 1).firstCursorPosition();
    QTextBlockFormat right = indent;
    right.setLeftMargin(0);
    right.setAlignment(Qt::AlignRight);
    number.setBlockFormat(right);
    numbers.emplace_back(number.position(), row + 1);
    number.insertText(QStringLiteral("0"), chars);
  }
  // The guide itself begins on the next page.
  QTextCursor after(&doc);
  after.setPosition(table->lastPosition() + 1);
  QTextBlockFormat next = after.blockFormat();
  next.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  after.setBlockFormat(next);
  return numbers;
}

// Qt draws a paragraph that a page break divides on both pages, clipped to each: the line above the break is
// drawn, unseen, at the top of the next page too, and is in that page's text, where a search finds it twice. So
// no paragraph is divided: one of the flow that a break would divide starts on the next page, unless it is taller
// than a page; one in a table's cell, which cannot start a page, is made two at the break (the second without the
// first one's space above, the first without its space below, so the lines stay where they were). Returns whether a
// paragraph was changed; the document is laid out again after each change, which moves the paragraphs after it.
bool KeepParagraphsWhole(QTextDocument& doc, qreal pageHeight) {
  auto page = [&](qreal y) { return static_cast<int>(std::floor(y / pageHeight)); };
  bool moved = false;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() < 2) continue;
    const qreal top = LayoutOrigin(doc, block).y();
    const QTextLine first = layout->lineAt(0), last = layout->lineAt(layout->lineCount() - 1);
    const int firstPage = page(top + first.y());
    if (firstPage == page(top + last.y())) continue;
    QTextBlockFormat format = block.blockFormat();
    if (QTextCursor(block).currentFrame() == doc.rootFrame()) {
      if (last.y() + last.height() - first.y() > pageHeight) continue;
      format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(block).setBlockFormat(format);
    } else {
      int k = 1;
      while (page(top + layout->lineAt(k).y()) == firstPage) ++k;
      QTextCursor cursor(block);
      QTextBlockFormat above = format;
      above.setBottomMargin(0);
      cursor.setBlockFormat(above);
      cursor.setPosition(block.position() + layout->lineAt(k).textStart());
      format.setTopMargin(0);
      cursor.insertBlock(format);
    }
    doc.markContentsDirty(0, doc.characterCount());
    doc.documentLayout()->documentSize();
    moved = true;
  }
  return moved;
}

// Lays the document out until the page numbers in the contents are those of the headings (a number that grows
// a digit may move the text after it).
bool FillPageNumbers(QTextDocument& doc, std::vector<THeading>& headings, std::vector<std::pair<int, int>>& numbers,
                     qreal pageHeight) {
  for (int round = 0; round < 4; ++round) {
    // The whole document laid out again: edits alone lay it out piecemeal, which loses blocks at page ends.
    doc.markContentsDirty(0, doc.characterCount());
    doc.documentLayout()->documentSize();
    bool changed = false;
    int shift = 0;  // the document grows or shrinks as numbers change length
    for (THeading& h : headings) Locate(doc, h.position, pageHeight, h.page, h.y);
    for (auto& [position, index] : numbers) {
      position += shift;
      QTextCursor cursor(&doc);
      cursor.setPosition(position);
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      const QString number = QString::number(headings[static_cast<size_t>(index)].page + 1);
      if (cursor.selectedText() == number) continue;
      shift += static_cast<int>(number.size() - cursor.selectedText().size());
      cursor.insertText(number);
      changed = true;
    }
    if (!changed) return true;
    // Headings after the contents moved with the numbers' change of length.
    for (size_t i = 1; i < headings.size(); ++i) headings[i].position += shift;
  }
  return false;
}

struct TLink {
  int page = 0;
  QRectF area;  // on its page, in device pixels from the top left of the text area
  int target = 0;
};

// The areas of every link to a heading ("#anchor"), one per line it covers; an anchor that names no heading is
// an error. The links lose their anchor in the document (Qt's writer would make them links to files) and keep
// the look of a link.
bool CollectLinks(QTextDocument& doc, const std::vector<THeading>& headings, qreal pageHeight,
                  std::vector<TLink>& links, QString& error) {
  std::map<QString, int> byAnchor;
  for (size_t i = 0; i < headings.size(); ++i) byAnchor.emplace(headings[i].anchor, static_cast<int>(i));
  struct TSpan {
    int from, to;
    QTextCharFormat look;
  };
  std::vector<TSpan> spans;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QString href = fragment.charFormat().anchorHref();
      if (!href.startsWith(u'#')) continue;
      const auto target = byAnchor.find(href.mid(1));
      if (target == byAnchor.end()) {
        error = QStringLiteral("the link \"%1\" names no heading").arg(href);
        return false;
      }
      QTextCharFormat look = fragment.charFormat();
      look.clearProperty(QTextFormat::IsAnchor);
      look.clearProperty(QTextFormat::AnchorHref);
      look.setForeground(QColor(0x1a, 0x4d, 0x99));
      spans.push_back({fragment.position(), fragment.position() + fragment.length(), look});
      const QTextLayout* layout = block.layout();
      const QPointF origin = LayoutOrigin(doc, block);
      const int from = fragment.position() - block.position(), to = from + fragment.length();
      for (int l = 0; l < layout->lineCount(); ++l) {
        const QTextLine line = layout->lineAt(l);
        const int start = std::max(from, line.textStart()), end = std::min(to, line.textStart() + line.textLength());
        if (start >= end) continue;
        const qreal top = origin.y() + line.y();
        const int page = static_cast<int>(std::floor(top / pageHeight));
        const qreal left = origin.x() + line.cursorToX(start);
        const qreal right = origin.x() + line.cursorToX(end);
        links.push_back({page, QRectF(left, top - page * pageHeight, right - left, line.height()), target->second});
      }
    }
  }
  for (const TSpan& span : spans) {
    QTextCursor cursor(&doc);
    cursor.setPosition(span.from);
    cursor.setPosition(span.to, QTextCursor::KeepAnchor);
    cursor.setCharFormat(span.look);
  }
  return true;
}

// Where the text area's device pixels lie on a PDF page, in points from the page's bottom left.
struct TPageMap {
  qreal left, top, pointsPerDevice, pageHeight;
  QPointF At(qreal x, qreal y) const { return {left + x * pointsPerDevice, pageHeight - (top + y * pointsPerDevice)}; }
};

QPDFObjectHandle Destination(const std::vector<QPDFPageObjectHelper>& pages, int page, QPointF at) {
  return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
      pages[static_cast<size_t>(page)].getObjectHandle(), QPDFObjectHandle::newName("/XYZ"),
      QPDFObjectHandle::newReal(0, 2), QPDFObjectHandle::newReal(at.y(), 2), QPDFObjectHandle::newNull()});
}

// Adds the outline (a bookmark per heading: the title and the second-level headings at the top, each
// third-level heading under the one before it), the links, and opens the guide at the contents page with the
// bookmarks shown.
void AddOutlineAndLinks(const QString& from, const QString& to, const std::vector<THeading>& headings,
                        const std::vector<TLink>& links, int contentsPage, const TPageMap& map) {
  // qpdf keeps the file names it is given until it is done with the file: they live as long as it does.
  const QByteArray fromName = from.toLocal8Bit(), toName = to.toLocal8Bit();
  QPDF pdf;
  pdf.processFile(fromName.constData());
  const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
  auto headingDestination = [&](const THeading& h) {
    return Destination(pages, h.page, map.At(0, std::max<qreal>(0, h.y - 20)));
  };

  QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
  // Appends item as the last child of parent and counts it in every open ancestor.
  auto append = [](QPDFObjectHandle parent, QPDFObjectHandle item) {
    item.replaceKey("/Parent", parent);
    if (parent.hasKey("/Last")) {
      QPDFObjectHandle last = parent.getKey("/Last");
      last.replaceKey("/Next", item);
      item.replaceKey("/Prev", last);
    } else {
      parent.replaceKey("/First", item);
    }
    parent.replaceKey("/Last", item);
  };
  QPDFObjectHandle lastTop;
  std::vector<QPDFObjectHandle> tops;
  std::map<int, int> children;  // index into tops -> number of children
  for (const THeading& h : headings) {
    QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(h.title.toStdString()));
    item.replaceKey("/Dest", headingDestination(h));
    if (h.level <= 2 || tops.empty()) {
      append(outlines, item);
      tops.push_back(item);
    } else {
      append(tops.back(), item);
      ++children[static_cast<int>(tops.size()) - 1];
    }
  }
  for (const auto& [index, count] : children)
    tops[static_cast<size_t>(index)].replaceKey("/Count", QPDFObjectHandle::newInteger(-count));  // closed
  outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(tops.size())));

  for (const TLink& link : links) {
    if (link.page < 0 || static_cast<size_t>(link.page) >= pages.size()) continue;
    const QPointF a = map.At(link.area.left(), link.area.bottom()), b = map.At(link.area.right(), link.area.top());
    QPDFObjectHandle annotation =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link "
                                                       "/Border [0 0 0] >>"));
    annotation.replaceKey("/Rect", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                                       QPDFObjectHandle::newReal(a.x(), 2), QPDFObjectHandle::newReal(a.y(), 2),
                                       QPDFObjectHandle::newReal(b.x(), 2), QPDFObjectHandle::newReal(b.y(), 2)}));
    annotation.replaceKey("/Dest", headingDestination(headings[static_cast<size_t>(link.target)]));
    QPDFObjectHandle page = pages[static_cast<size_t>(link.page)].getObjectHandle();
    if (!page.getKey("/Annots").isArray()) page.replaceKey("/Annots", QPDFObjectHandle::newArray());
    page.getKey("/Annots").appendItem(annotation);
  }

  QPDFObjectHandle root = pdf.getRoot();
  root.replaceKey("/Outlines", outlines);
  root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
  root.replaceKey("/OpenAction", Destination(pages, contentsPage, map.At(0, 0) + QPointF(0, 20)));
  QPDFWriter writer(pdf, toName.constData());
  writer.write();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) return Fail(QStringLiteral("usage: twinlex_guide_pdf <guide.md> <output.pdf>"));
  const QString source = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const QString output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read ") + source);
  const QString markdown = QString::fromUtf8(file.readAll());
  const QString folder = QFileInfo(source).absolutePath() + u'/';

  QTextDocument doc;
  QFont body(QStringLiteral("DejaVu Sans"));
  body.setPointSizeF(10);
  doc.setDefaultFont(body);

  // Every image the Markdown names must exist and be readable before anything is written. It becomes a
  // resource of the document under its own name, framed by a thin grey line so that a screenshot stands out
  // from the page; the resources are added once the Markdown is read, which empties them.
  std::vector<std::pair<QString, QImage>> pictures;
  static const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
  for (auto it = image.globalMatch(markdown); it.hasNext();) {
    const QString name = it.next().captured(1);
    const QImage picture(folder + name);
    if (picture.isNull()) return Fail(QStringLiteral("missing or unreadable image ") + folder + name);
    pictures.emplace_back(name, Framed(picture));
  }
  doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  for (const auto& [name, picture] : pictures) doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);

  // The PDF is written beside its final name and takes that name only when it is complete, so that a failed
  // run never leaves a partial guide behind. Qt prints it into a first file, which gets its outline and links on
  // the way to the second.
  const QString printedPart = output + QStringLiteral(".print");
  const QString part = output + QStringLiteral(".part");
  bool printed = false;
  std::vector<THeading> headings;
  std::vector<TLink> links;
  int contentsPage = 0;
  TPageMap map{};
  QString error;
  {
    QPdfWriter writer(printedPart);
    writer.setTitle(QStringLiteral("Twinlex User Guide"));
    writer.setCreator(QStringLiteral("Twinlex"));
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 16, 20, 12),
                                     QPageLayout::Millimeter));
    // The text is laid out for the writer itself, so that point sizes are points on paper; a page of the
    // document is the printable area less the strip of the page number.
    doc.documentLayout()->setPaintDevice(&writer);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal screenDpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96;
    const TUnits units{kResolution / 72.0, screenDpi / 72.0};
    const QRectF paint = writer.pageLayout().paintRectPixels(kResolution);
    const qreal footer = kFooterInches * kResolution;
    const qreal textWidth = paint.width() - 2 * doc.documentMargin();
    StyleBlocks(doc, units);
    StyleTables(doc.rootFrame(), units);
    ScaleImages(doc, textWidth, units);
    std::vector<std::pair<int, int>> numbers = InsertContents(doc, FindHeadings(doc), units);
    headings = FindHeadings(doc);  // where they are now that the contents stand before them
    // The page size is set last: it lays the whole styled document out again (format changes made after it
    // were laid out piecemeal and lost blocks at page ends).
    const qreal pageHeight = paint.height() - footer;
    doc.setPageSize(QSizeF(paint.width(), pageHeight));
    // Paragraphs moved to the next page move the headings after them; the numbers are filled in again, and a
    // change of their length may divide another paragraph.
    bool settled = false;
    for (int round = 0; round < 4 && !settled; ++round)
      settled = FillPageNumbers(doc, headings, numbers, pageHeight) && !KeepParagraphsWhole(doc, pageHeight);
    if (!settled) {
      error = QStringLiteral("the page numbers of the contents do not settle");
    } else if (CollectLinks(doc, headings, pageHeight, links, error)) {
      if (!numbers.empty()) {
        qreal y = 0;
        Locate(doc, numbers.front().first, pageHeight, contentsPage, y);
      }
      const QRectF full = writer.pageLayout().fullRectPoints();
      const QRectF text = writer.pageLayout().paintRect(QPageLayout::Point);
      map = {text.left(), text.top(), 72.0 / kResolution, full.height()};
      printed = PrintPages(doc, writer, footer);
    }
  }  // the file is complete once the writer is gone
  if (printed) {
    try {
      AddOutlineAndLinks(printedPart, part, headings, links, contentsPage, map);
    } catch (const std::exception& e) {
      error = QStringLiteral("cannot add the outline: ") + QString::fromLocal8Bit(e.what());
      printed = false;
    }
  }
  QFile::remove(printedPart);
  if (!error.isEmpty()) {
    QFile::remove(part);
    return Fail(error);
  }
  if (!printed || QFileInfo(part).size() == 0) {
    QFile::remove(part);
    return Fail(QStringLiteral("no PDF was written"));
  }
  QFile::remove(output);
  if (!QFile::rename(part, output)) {
    QFile::remove(part);
    return Fail(QStringLiteral("cannot write ") + output);
  }
  return 0;
}
