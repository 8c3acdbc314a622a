// The run's input walker: an input specification split into folder, pattern and sub-folders, the walk of the
// folders in their listing order, the pattern match, and the files it hands on (never the run's own files).
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "converter/run.h"
#include "converter/run_parts.h"

namespace converter::run_detail {

bool Run::IsOwnFile(const FileId& id) {
  for (const std::string* p : {&outputPath_, &retryPath_}) {
    auto other = IdOf(*p);
    if (other && *other == id) return true;
  }
  // The result file that is open, else the one that the first result line will open.
  std::optional<FileId> result;
  {
    std::lock_guard<std::mutex> lock(reportMutex_);
    struct stat st {};
    if (resultFd_ >= 0 && ::fstat(resultFd_, &st) == 0) {
      result = FileId{st.st_dev, st.st_ino};
    } else if (!resultTried_) {
      result = IdOf(ResultPath());
    }
  }
  return result && *result == id;
}

InputSpec SplitInputSpec(std::string spec) {
  InputSpec in;
  // A trailing "/s" after at least one blank walks the sub-folders ("/s" inside a path is a folder name).
  std::size_t n = spec.size();
  if (n >= 3 && spec[n - 2] == '/' && (spec[n - 1] == 's' || spec[n - 1] == 'S') &&
      (spec[n - 3] == ' ' || spec[n - 3] == '\t')) {
    spec.resize(n - 2);
    while (!spec.empty() && (spec.back() == ' ' || spec.back() == '\t')) spec.pop_back();
    in.subFolders = true;
  }
  std::size_t slash = spec.rfind('/');
  in.folder = slash == std::string::npos ? "" : spec.substr(0, slash + 1);
  in.pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
  // A name without wildcards is a name; so is one that names an existing file exactly, even if it holds '*'
  // or '?' (legal in a name here).
  struct stat st {};
  in.literal =
      in.pattern.find_first_of("*?") == std::string::npos || (::stat(spec.c_str(), &st) == 0 && S_ISREG(st.st_mode));
  return in;
}

void WalkInputSpec(const InputSpec& in, const std::string& folder, std::set<FileId>& visited,
                   const std::function<bool(const std::string&, const struct stat&)>& visit) {
  const std::string dirPath = folder.empty() ? "." : folder;
  struct stat dst {};
  if (::stat(dirPath.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) return;
  if (!visited.insert(FileId{dst.st_dev, dst.st_ino}).second) return;  // a folder seen before (a link loop)

  // A name is looked up directly, so that it is found in a folder that may be passed but not listed.
  std::vector<std::string> names;
  if (!in.literal || in.subFolders) {
    DIR* d = ::opendir(dirPath.c_str());
    if (d == nullptr && !in.literal) return;
    while (dirent* e = d != nullptr ? ::readdir(d) : nullptr) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    if (d != nullptr) ::closedir(d);
    // The order of a sorted directory listing, letters without regard to case.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      std::size_t n = std::min(a.size(), b.size());
      for (std::size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      }
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
  }

  // The matches: a name is looked up as it stands (one spelling, letter case included), a pattern is matched
  // against the listing. Names that begin with '~' (editor lock files) are never converted.
  std::vector<std::string> matches;
  if (in.literal) {
    if (!in.pattern.empty()) matches.push_back(in.pattern);
  } else {
    for (const auto& name : names)
      if (MatchPattern(in.pattern, name)) matches.push_back(name);
  }
  for (const auto& name : matches) {
    if (name[0] == '~') continue;
    std::string path = folder + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!visit(path, st)) return;  // the rest of this level is abandoned, its sub-folders too
  }
  if (!in.subFolders) return;
  for (const auto& name : names) {
    std::string path = folder + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;  // linked folders are walked too
    if (ExtensionIs(name, ".cab") || ExtensionIs(name, ".mp3") || ExtensionIs(name, ".mpg")) continue;
    WalkInputSpec(in, path + "/", visited, visit);
  }
}

namespace {

std::string FormatFileDate(const struct stat& st) {
  struct tm tm {};
  char text[64];
  gmtime_r(&st.st_mtim.tv_sec, &tm);
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace

void Run::ProcessFileSpec(const std::string& spec) {
  const InputSpec in = SplitInputSpec(spec);
  std::set<FileId> visited;
  WalkInputSpec(in, in.folder, visited, [this](const std::string& path, const struct stat& st) {
    if (IsOwnFile(FileId{st.st_dev, st.st_ino})) return true;  // the run's own files are never read
    if (opt_.date && FormatFileDate(st) < *opt_.date) return true;
    if (!ProcessFile(path)) return false;
    ++filesConverted_;
    bytesConverted_ += st.st_size;
    return true;
  });
}

std::set<FileId> Run::NamedInputFiles() const {
  std::set<FileId> files;
  for (const auto& spec : inputs_) {
    const InputSpec in = SplitInputSpec(spec);
    if (!in.literal) continue;
    std::set<FileId> visited;
    WalkInputSpec(in, in.folder, visited, [&files](const std::string&, const struct stat& st) {
      files.insert(FileId{st.st_dev, st.st_ino});
      return true;
    });
  }
  return files;
}

}  // namespace converter::run_detail

namespace converter {

bool MatchPattern(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*") return true;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace converter
