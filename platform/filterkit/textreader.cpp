// The plain-text reader: any text-like file in any encoding, one paragraph per line.
#include "platform/filterkit/kit_internal.h"

namespace filterkit {

namespace {

class TextReader : public Reader {
 public:
  explicit TextReader(std::u16string text) : text_(std::move(text)) {}
  int ReadBatch(ChunkBuilder& out) override {
    constexpr std::size_t kBatchUnits = 64 * 1024;
    std::size_t n = std::min(kBatchUnits, text_.size() - pos_);
    if (n > 0 && pos_ + n < text_.size() && text_[pos_ + n - 1] >= 0xD800 && text_[pos_ + n - 1] <= 0xDBFF) ++n;
    out.Text(std::u16string_view(text_).substr(pos_, n));
    pos_ += n;
    return pos_ >= text_.size() ? kEndOfContent : kOk;
  }

 private:
  std::u16string text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::shared_ptr<const ReaderFactory> TextReaderFactory() {
  static const std::shared_ptr<const ReaderFactory> factory = [] {
    ReaderFactory f;
    f.name = "TEXT";
    f.recognise = [](const DocumentProbe&) { return kOk; };
    f.open = [](const DocumentProbe& probe, std::unique_ptr<Reader>& reader) {
      std::string bytes;
      int r = ReadWholeFile(probe.path, bytes);
      if (r != kOk) return r;
      std::u16string text = DecodeUnknownText(bytes);
      bytes.clear();
      bytes.shrink_to_fit();
      reader = std::make_unique<TextReader>(std::move(text));
      return kOk;
    };
    return std::make_shared<const ReaderFactory>(std::move(f));
  }();
  return factory;
}

}  // namespace filterkit
