// The language guess and the single-word list of TScanner.
#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "common/text.h"
#include "common/textfile.h"
#include "engine/server/lang_list.h"
#include "engine/server/tscanner.h"

namespace cullaro {

namespace {

constexpr std::size_t kGuessLength = 4096;
constexpr std::u16string_view kAswPhase = u"Building ASW";

// Simple case folding per code point: two words fold to the same text exactly when CompareNoCase finds them equal.
std::u16string FoldCase(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    char32_t f = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
    if (f >= 0x10000) {
      out += char16_t(0xD800 + ((f - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((f - 0x10000) & 0x3FF));
    } else {
      out += char16_t(f);
    }
  }
  return out;
}

struct NoCaseLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const { return common::CompareNoCase(a, b) < 0; }
};

}  // namespace

void TScanner::BuildASW() {
  const std::int32_t n = std::int32_t(words_.size());
  asw_.emplace();
  events_.FirePhase(std::u16string(kAswPhase), 2 * n, n / 5 + 1);

  // Built in the order of the case-insensitive comparison; words equal under it share one entry.
  std::map<std::u16string, TFrequencyInfo, NoCaseLess> building;
  for (std::int32_t k = 0; k < n; ++k) {
    events_.FireProgress(k);
    std::u16string w = common::ToLowerSimple(common::Trim(WordText(std::size_t(k))));
    TFrequencyInfo& info = building[std::move(w)];
    ++info.count;
    info.positions.push_back(words_[std::size_t(k)].start);
  }
  std::vector<TASWEntry>& list = *asw_;
  list.reserve(building.size());
  for (auto& [word, info] : building) list.emplace_back(word, std::move(info));

  // Entries the stop list knows are left out.
  for (std::int32_t k = std::int32_t(list.size()) - 1; k >= 0; --k) {
    const std::int32_t c = std::int32_t(list.size());
    events_.FireProgress(n + (c - k) * n / c);
    if (stopList_.Lookup(common::ToLowerSimple(list[std::size_t(k)].first)) != kStopAbsent)
      list.erase(list.begin() + k);
  }
  std::stable_sort(list.begin(), list.end(), CompareASW);
  events_.FireProgress(2 * n);
}

HResult TScanner::DetectLanguage(const std::u16string& text, std::int32_t* langId) noexcept {
  return Member(Busy::Refused, [&] {
    if (!langId) throw comlite::ComError(comlite::kPointer, "Invalid pointer");
    const std::u16string t = common::Trim(std::u16string_view(text).substr(0, std::min(text.size(), kGuessLength)));
    if (t.empty()) {
      *langId = -1;
      return;
    }
    comlite::ComPtr<IScanner> hold(this);  // a client may let go of the object inside an event handler
    BusyScope busy(busy_);
    const std::u16string host = HostFolder();

    language_ = 0;
    stopList_.SetPath(host + u"EmptyStopList.txt");
    stopList_.Load(0);
    FreeLists();
    text_ = t;  // as it is: no lower-casing, no blank added
    RunScan();
    unnamedGuessDb_ = true;
    BuildASW();

    const std::u16string listPath = host + u"LangDetectList.txt";
    std::vector<std::u16string> lines;
    if (!common::ReadTextLines(common::Utf16ToUtf8(listPath), lines))
      throw std::runtime_error("Cannot open file " + common::Utf16ToUtf8(listPath));

    std::unordered_map<std::u16string, std::int32_t> counts;
    for (const TASWEntry& e : *asw_) counts.emplace(FoldCase(e.first), e.second.count);
    *langId = GuessFromList(lines, [&counts](const std::u16string& word) -> std::optional<std::int32_t> {
      auto it = counts.find(FoldCase(word));
      if (it == counts.end()) return std::nullopt;
      return it->second;
    });
  });
}

}  // namespace cullaro
