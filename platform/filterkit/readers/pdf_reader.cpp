// PDF through poppler-cpp: the text of each page in reading order, one line per layout line, a page marker at
// every page end, ligatures decomposed and the document information as properties.
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <climits>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers {
namespace {

// Installed once as poppler's debug and error sink, so its messages are dropped.
void QuietPoppler(const std::string&, void*) {}

// Copies each UTF-16 unit of poppler's ustring into a std::u16string.
std::u16string ToU16(const poppler::ustring& s) { return std::u16string(s.begin(), s.end()); }

std::u16string FormatDate(time_t t) {
  // Both -1 and 0 mean no date, and the empty result is passed on as the property's value.
  if (t == static_cast<time_t>(-1) || t == 0) return {};
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return {};
  char buf[32];
  // UTC in ISO 8601 form: t = 86400 gives "1970-01-02T00:00:00Z".
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

// Ligatures U+FB00-U+FB06 as their letters, so that words scan as words.
void DecomposeLigatures(std::u16string& s) {
  static const char16_t* const kLigatures[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl", u"st", u"st"};
  bool any = false;
  for (char16_t u : s)
    if (u >= 0xFB00 && u <= 0xFB06) any = true;
  // The first scan spares a copy for the usual text that has no ligatures.
  if (!any) return;
  std::u16string out;
  out.reserve(s.size() + 8);
  for (char16_t u : s) {
    if (u >= 0xFB00 && u <= 0xFB06) {
      // Indexed by the offset from U+FB00: U+FB03 becomes "ffi", so one unit turns into three.
      out += kLigatures[u - 0xFB00];
    } else {
      out += u;
    }
  }
  s.swap(out);
}

class PdfReader : public DocumentReader {
 public:
  explicit PdfReader(DocumentBytes bytes) : bytes_(std::move(bytes)) {
    static std::once_flag once;
    // The poppler handler is set once per process, however many readers are made.
    std::call_once(once, [] { poppler::set_debug_error_function(QuietPoppler, nullptr); });
    // load_from_raw_data takes an int length, so larger inputs are rejected as too large before
    // the cast.
    if (bytes_->size() > static_cast<size_t>(INT_MAX)) throw ReaderError(ReaderFailure::kTooLarge, "");
    // poppler keeps a pointer to the bytes: bytes_ outlives the document.
    doc_.reset(poppler::document::load_from_raw_data(bytes_->data(), static_cast<int>(bytes_->size())));
    if (!doc_) ThrowDamaged("PDF cannot be opened");
    if (doc_->is_locked()) throw ReaderError(ReaderFailure::kPassword, "");
    pages_ = doc_->pages();
  }

  bool ReadBatch(std::vector<Chunk>& out) override {
    // One page per call, with the properties in the first. With 2 pages, call one gives the
    // properties and page 0, call two gives page 1, and call three returns false. With 0 pages,
    // the first call gives only the properties and the next returns false.
    if (next_ > pages_ || (next_ == pages_ && properties_done_)) return false;
    Emitter emit(out);
    if (!properties_done_) {
      properties_done_ = true;
      emit.Property(kPropKeyword, ToU16(doc_->get_keywords()));
      emit.Property(kPropPrimaryAuthor, ToU16(doc_->get_author()));
      emit.Property(kPropSubject, ToU16(doc_->get_subject()));
      emit.Property(kPropTitle, ToU16(doc_->get_title()));
      if (pages_ > 0) {
        std::string n = std::to_string(pages_);
        emit.Property(kPropCountPages, std::u16string(n.begin(), n.end()));
      }
      emit.Property(kPropCreationDate, FormatDate(doc_->get_creation_date_t()));
      emit.Property(kPropLastSaveDate, FormatDate(doc_->get_modification_date_t()));
      if (pages_ == 0) {
        emit.Finish();
        return true;
      }
    }
    // next_ advances even when the page cannot be created, so that page is skipped but still gets
    // its page marker.
    std::unique_ptr<poppler::page> page(doc_->create_page(next_++));
    if (page) {
      std::u16string text = ToU16(page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout));
      DecomposeLigatures(text);
      size_t start = 0;
      while (start < text.size()) {
        // Each CR, LF or form feed ends a line. "\r\n" leaves an empty span between the two
        // breaks, which the end > start test skips.
        size_t end = text.find_first_of(u"\n\r\f", start);
        if (end == std::u16string::npos) end = text.size();
        if (end > start) {
          emit.Text(std::u16string_view(text).substr(start, end - start));
          emit.EndParagraph();
        }
        start = end + 1;
      }
    }
    emit.PageMarker();
    emit.Finish();
    return true;
  }

 private:
  DocumentBytes bytes_;
  std::unique_ptr<poppler::document> doc_;
  // pages_ is the page count; next_ is the index of the next page to read.
  int pages_ = 0;
  int next_ = 0;
  bool properties_done_ = false;
};

}  // namespace

std::unique_ptr<DocumentReader> MakePdfReader(DocumentBytes bytes) {
  return std::make_unique<PdfReader>(std::move(bytes));
}

}  // namespace filterkit::readers
