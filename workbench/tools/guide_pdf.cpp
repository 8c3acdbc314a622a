// Turns the user guide's Markdown into the PDF that Help opens: QTextDocument reads the Markdown (headings,
// lists, tables, code, images), the document is styled for paper (space above headings, ruled tables, shaded
// code) and printed page by page through QPdfWriter with the page number at the foot of each page. Images are
// loaded from beside the Markdown file. Exits with 1 (and says why) when anything is missing or fails, so that
// the build fails rather than ship without a guide; an earlier guide is then left as it was.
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
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kResolution = 300;     // of the PDF's pages, in dots per inch
constexpr qreal kPictureDpi = 150;   // screenshots print at this resolution when they fit the text width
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
      case 1: format.setBottomMargin(6 * u.devicePerPoint); changed = true; break;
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
  const qreal indent = format.leftMargin() + format.rightMargin() +
                       steps * doc.indentWidth() * u.devicePerPoint / u.screenPerPoint;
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
  // run never leaves a partial guide behind.
  const QString part = output + QStringLiteral(".part");
  bool printed = false;
  {
    QPdfWriter writer(part);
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
    StyleBlocks(doc, units);
    StyleTables(doc.rootFrame(), units);
    ScaleImages(doc, paint.width() - 2 * doc.documentMargin(), units);
    // The page size is set last: it lays the whole styled document out again (format changes made after it
    // were laid out piecemeal and lost blocks at page ends).
    doc.setPageSize(QSizeF(paint.width(), paint.height() - footer));
    printed = PrintPages(doc, writer, footer);
  }  // the file is complete once the writer is gone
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
