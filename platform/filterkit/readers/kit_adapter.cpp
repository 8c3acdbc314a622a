// Plugs the document readers into the filter kit: recognition from the content, reading the whole document and
// handing its chunks to the kit's ChunkBuilder batch by batch.
#include <strings.h>

#include <exception>
#include <new>
#include <string>

#include "common/xml_safe.h"
#include "platform/filterkit/reader.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit {
namespace {

int Fail(const readers::ReaderError& e) {
  SetErrorDetail(e.code(), e.detail());
  return e.code();
}

bool HasHtmlExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  return strcasecmp(ext.c_str(), "htm") == 0 || strcasecmp(ext.c_str(), "html") == 0 ||
         strcasecmp(ext.c_str(), "xhtml") == 0;
}

bool NeedsWholeFile(std::string_view head) {
  return readers::ZipPackage::LooksLikeZip(head) || head.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
}

// The format of the document: from the head alone where that is enough, else from the whole file (zip packages,
// compound files). An .htm/.html/.xhtml file whose start holds a "<" is HTML too.
int RecogniseProbe(const DocumentProbe& probe, readers::Format& format, readers::DocumentBytes* bytes) {
  readers::DocumentBytes data;
  if (bytes || NeedsWholeFile(probe.head)) {
    std::string all;
    int r = ReadWholeFile(probe.path, all);
    if (r != kOk) return r;
    data = std::make_shared<const std::string>(std::move(all));
  } else {
    data = std::make_shared<const std::string>(probe.head);
  }
  format = readers::Recognise(data);
  if (format == readers::Format::kNone && HasHtmlExtension(probe.path) &&
      data->substr(0, 1024).find('<') != std::string::npos)
    format = readers::Format::kHtml;
  if (bytes) *bytes = std::move(data);
  return kOk;
}

class KitReader : public Reader {
 public:
  explicit KitReader(std::unique_ptr<readers::DocumentReader> inner) : inner_(std::move(inner)) {}

  int ReadBatch(ChunkBuilder& out) override {
    if (done_) return kEndOfContent;
    std::vector<readers::Chunk> chunks;
    bool more;
    try {
      more = inner_->ReadBatch(chunks);
    } catch (const readers::ReaderError& e) {
      done_ = true;
      return Fail(e);
    }
    for (const readers::Chunk& c : chunks) {
      switch (c.type) {
        case readers::kChunkText:
          if (c.text == u"\r\f\r") {
            out.PageMarker();
          } else {
            out.Text(c.text, c.subtype & ~readers::kTextDocument);
          }
          break;
        case readers::kChunkBegin: out.Begin(c.subtype, c.data1); break;
        case readers::kChunkEnd: out.End(c.subtype); break;
        default: break;
      }
    }
    if (!more) {
      done_ = true;
      return kEndOfContent;
    }
    return kOk;
  }

 private:
  std::unique_ptr<readers::DocumentReader> inner_;
  bool done_ = false;
};

}  // namespace

void RegisterDocumentReaders() {
  // Called once at the first DAInit, on the main thread: libxml2's one-time set-up happens here rather than
  // inside the first worker that parses.
  common::xml::Init();
  ReaderFactory f;
  f.name = "DOCUMENTS";  // HTML, DOCX, XLSX, PPTX, ODT, ODS, ODP, PDF, RTF and the refusals of office binaries
  f.recognise = [](const DocumentProbe& probe) -> int {
    try {
      readers::Format format;
      int r = RecogniseProbe(probe, format, nullptr);
      if (r != kOk) return r;
      return format == readers::Format::kNone ? kNotMine : kOk;
    } catch (const readers::ReaderError& e) {
      return Fail(e);
    } catch (const std::bad_alloc&) {
      SetErrorDetail(kOutOfMemory, "");
      return kOutOfMemory;
    }
  };
  f.open = [](const DocumentProbe& probe, std::unique_ptr<Reader>& reader) -> int {
    try {
      readers::Format format;
      readers::DocumentBytes bytes;
      int r = RecogniseProbe(probe, format, &bytes);
      if (r != kOk) return r;
      auto inner = readers::MakeReader(format, std::move(bytes));
      if (!inner) {
        SetErrorDetail(kDamaged, "format changed while opening");
        return kDamaged;
      }
      reader = std::make_unique<KitReader>(std::move(inner));
      return kOk;
    } catch (const readers::ReaderError& e) {
      return Fail(e);
    } catch (const std::bad_alloc&) {
      SetErrorDetail(kOutOfMemory, "");
      return kOutOfMemory;
    }
  };
  // The converter's byte limit is built on the size of the content. Spreadsheets and OpenDocument files can
  // produce more text than their package holds (a shared string in many cells, runs of spaces written as one
  // element): for them it is the size of the text the reader produces, counted by reading it.
  f.contentSize = [](const DocumentProbe& probe) -> std::uint64_t {
    try {
      readers::Format format;
      readers::DocumentBytes bytes;
      if (RecogniseProbe(probe, format, &bytes) != kOk) return 0;
      if (format != readers::Format::kXlsx && format != readers::Format::kOdt && format != readers::Format::kOds &&
          format != readers::Format::kOdp)
        return 0;
      auto reader = readers::MakeReader(format, std::move(bytes));
      return reader ? readers::TextSize(*reader) : 0;
    } catch (const std::exception&) {
      return 0;  // a document that cannot be read gives its error when it is read; the kit's estimate stands
    }
  };
  RegisterReader(std::move(f));
}

}  // namespace filterkit
