// The scripted test reader.
#include "platform/filterkit/scripted.h"

#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "common/text.h"
#include "platform/filterkit/reader.h"

namespace filterkit {

namespace {

std::u16string Unescape(std::string_view s) {
  std::u16string out;
  std::string plain;
  auto flush = [&] {
    out += common::Utf8ToUtf16(plain);
    plain.clear();
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      plain.push_back(s[i]);
      continue;
    }
    char c = s[++i];
    switch (c) {
      case 'r': plain.push_back('\r'); break;
      case 'n': plain.push_back('\n'); break;
      case 't': plain.push_back('\t'); break;
      case 'f': plain.push_back('\f'); break;
      case '\\': plain.push_back('\\'); break;
      case 'u':
        // The four hex digits must lie at i+1 to i+4 inside the string. Otherwise the escape
        // writes nothing.
        if (i + 4 < s.size()) {
          flush();
          out.push_back(static_cast<char16_t>(std::stoul(std::string(s.substr(i + 1, 4)), nullptr, 16)));
          i += 4;
        }
        break;
      default: plain.push_back(c); break;
    }
  }
  flush();
  return out;
}

std::uint32_t Hex(const std::string& s) { return static_cast<std::uint32_t>(std::stoul(s, nullptr, 16)); }

// The rest of a line after n blank-separated words.
std::string RestAfter(const std::string& line, int words) {
  std::size_t p = 0;
  for (int w = 0; w < words; ++w) {
    p = line.find(' ', p);
    if (p == std::string::npos) return "";
    ++p;
  }
  return line.substr(p);
}

// Each ReadBatch call handles at most one line that is not a comment. It returns kEndOfContent
// when that line was the last one, or when only comments and empty lines remain.
class ScriptedReader : public Reader {
 public:
  explicit ScriptedReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  int ReadBatch(ChunkBuilder& out) override {
    while (pos_ < lines_.size()) {
      std::string line = lines_[pos_++];
      // The CR is removed so that scripts saved with CRLF line ends parse the same way.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == ';') continue;
      std::istringstream in(line);
      std::string op;
      in >> op;
      if (op == "B") {
        std::string kind;
        std::uint32_t d1 = 0;
        in >> kind >> d1;
        out.Begin(Hex(kind), d1);
      } else if (op == "E") {
        std::string kind;
        in >> kind;
        out.End(Hex(kind));
      } else if (op == "T") {
        std::string bits;
        in >> bits;
        out.Text(Unescape(RestAfter(line, 2)), Hex(bits));
      } else if (op == "M") {
        long count = 0;
        std::string bits;
        in >> count >> bits;
        std::u16string text = Unescape(RestAfter(line, 3));
        // Stops repeating as soon as the builder reports that the content was cancelled.
        for (long i = 0; i < count && !out.Cancelled(); ++i) out.Text(text, Hex(bits));
      } else if (op == "R" || op == "X") {
        // Flushing first keeps the builder's pending text ahead of the raw chunk.
        out.Flush();
        Chunk c;
        if (op == "R") {
          std::string bits;
          in >> bits;
          c.type = kChunkText;
          // R always marks the run as document text, adds the given bits, and sets data1 to its
          // unit count.
          c.subtype = kTextDocument | Hex(bits);
          c.text = Unescape(RestAfter(line, 2));
          c.data1 = static_cast<std::uint32_t>(c.text.size());
        } else {
          std::string t, st, d1, d2, d3, d4;
          in >> t >> st >> d1 >> d2 >> d3 >> d4;
          c.type = Hex(t);
          c.subtype = Hex(st);
          c.data1 = Hex(d1);
          c.data2 = Hex(d2);
          c.data3 = Hex(d3);
          c.data4 = Hex(d4);
          c.text = Unescape(RestAfter(line, 7));
        }
        out.RawChunk(std::move(c));
      } else if (op == "P") {
        std::uint32_t number = 0;
        in >> number;
        std::vector<std::u16string> values;
        std::string rest = RestAfter(line, 2);
        std::size_t start = 0;
        for (;;) {
          std::size_t bar = rest.find('|', start);
          // "a|b" gives the values "a" and "b". A trailing bar adds an empty last value.
          values.push_back(Unescape(rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
          if (bar == std::string::npos) break;
          start = bar + 1;
        }
        out.Property(number, values);
      } else if (op == "F") {
        int code = 0;
        in >> code;
        // pos_ has already moved past the F line, so a later call would continue with the next
        // line.
        SetErrorDetail(code, RestAfter(line, 2));
        return code;
      } else if (op == "W") {
        long ms = 0;
        in >> ms;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Sleeping in 1 ms steps and checking for cancellation after each one lets a close end the
        // stall quickly.
        while (std::chrono::steady_clock::now() < until && !out.Cancelled()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
      // Returning after each handled line makes every script line its own read batch.
      return pos_ >= lines_.size() ? kEndOfContent : kOk;
    }
    return kEndOfContent;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t pos_ = 0;
};

}  // namespace

// call_once makes repeated calls register the reader only once. It is registered first, ahead of
// the others, and recognises a file whose head starts with kScriptMagic.
void RegisterScriptedReader() {
  static std::once_flag once;
  std::call_once(once, [] {
    ReaderFactory f;
    f.name = "SCRIPT";
    f.recognise = [](const DocumentProbe& probe) {
      return probe.head.substr(0, std::char_traits<char>::length(kScriptMagic)) == kScriptMagic ? kOk : kNotMine;
    };
    f.open = [](const DocumentProbe& probe, std::unique_ptr<Reader>& reader) {
      std::string bytes;
      int r = ReadWholeFile(probe.path, bytes);
      if (r != kOk) return r;
      std::vector<std::string> lines;
      std::istringstream in(bytes);
      std::string line;
      // Skips the magic line, so that only script lines are handed to the reader.
      std::getline(in, line);  // the magic line
      while (std::getline(in, line)) lines.push_back(line);
      reader = std::make_unique<ScriptedReader>(std::move(lines));
      return kOk;
    };
    RegisterReader(std::move(f), true);
  });
}

}  // namespace filterkit
