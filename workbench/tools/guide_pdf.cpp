// Turns the user guide's Markdown into the PDF that Help opens: QTextDocument reads the Markdown (headings,
// lists, tables, code, images) and prints it page by page through QPdfWriter. Images are loaded from beside the
// Markdown file and scaled to the text width. Exits with 1 (and says why) when anything is missing or fails, so
// that the build fails rather than ship without a guide.
//   twinlex_guide_pdf <guide.md> <output.pdf>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <cstdio>
#include <memory>

namespace {

int Fail(const QString& text) {
  std::fprintf(stderr, "twinlex_guide_pdf: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) return Fail(QStringLiteral("usage: twinlex_guide_pdf <guide.md> <output.pdf>"));
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read ") + source);
  const QString markdown = QString::fromUtf8(file.readAll());
  const QString folder = QFileInfo(source).absolutePath() + u'/';

  auto pdf = std::make_unique<QPdfWriter>(output + QStringLiteral(".part"));
  QPdfWriter& writer = *pdf;
  writer.setTitle(QStringLiteral("Twinlex User Guide"));
  writer.setCreator(QStringLiteral("Twinlex"));
  writer.setResolution(300);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                   QPageLayout::Millimeter));

  QTextDocument doc;
  QFont body(QStringLiteral("DejaVu Sans"));
  body.setPointSizeF(10);
  doc.setDefaultFont(body);
  doc.setDefaultStyleSheet(QStringLiteral("code { font-family: 'DejaVu Sans Mono'; }"));
  const QRectF paint = writer.pageLayout().paintRectPixels(writer.resolution());
  doc.setPageSize(paint.size());
  const qreal textWidth = paint.width() - 2 * doc.documentMargin();

  // Every image the Markdown names must exist; it becomes a resource of the document under its own name.
  static const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
  for (auto it = image.globalMatch(markdown); it.hasNext();) {
    const QString name = it.next().captured(1);
    QImage picture(folder + name);
    if (picture.isNull()) return Fail(QStringLiteral("missing or unreadable image ") + folder + name);
    doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
  }
  doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

  // Images at most as wide as the text, keeping their proportions.
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      if (!format.isValid()) continue;
      const QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
      if (picture.isNull()) continue;
      const qreal scale = std::min<qreal>(1.0, textWidth / picture.width());
      format.setWidth(picture.width() * scale);
      format.setHeight(picture.height() * scale);
      QTextCursor cursor(&doc);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(format);
    }
  }

  doc.print(&writer);
  pdf.reset();  // the file is complete once the writer is gone
  if (!QFile::exists(output + QStringLiteral(".part"))) return Fail(QStringLiteral("no PDF was written"));
  QFile::remove(output);
  if (!QFile::rename(output + QStringLiteral(".part"), output)) return Fail(QStringLiteral("cannot write ") + output);
  return 0;
}
