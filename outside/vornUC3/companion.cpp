/*
 * Runs one conversion for a caller that waits on a completion file. It takes the input, output and
 * completion paths either from the ENTREE= and SORTIE= lines of int/vorn091.txt in a work folder,
 * or directly from seven arguments. The input is decoded in its detected encoding, passed through
 * ReworkText, encoded again in the same encoding and written atomically. The completion file gets
 * "0" on success; on failure it gets "1 " and the reason, and the output is removed.
 */
#include "outside/vornUC3/companion.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>

#include "common/textfile.h"
#include "outside/vornUC3/rework.h"

namespace vornuc3 {

namespace {

// Compares an ASCII prefix ignoring case by folding a-z to upper case by subtracting 32; a string
// shorter than the prefix fails, and an empty prefix always matches.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (std::size_t i = 0; prefix[i] != 0; ++i) {
    if (i >= s.size()) return false;
    char a = s[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

void WriteCompletion(const std::string& path, const std::string& line) {
  try {
    common::WriteFileAtomic(path, line + "\r\n");
  } catch (const std::exception&) {
    // Nothing else can tell the converter: it waits and then reports the failure itself.
  }
}

// Control characters, including CR and LF, become blanks so the reason stays on the single
// completion line; any partial output is unlinked first.
int Fail(const std::string& output, const std::string& completion, const std::string& reason) {
  if (!output.empty()) ::unlink(output.c_str());
  std::string clean;
  for (char c : reason) clean.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  WriteCompletion(completion, "1 " + clean);
  std::fprintf(stderr, "vornUC3: %s\n", clean.c_str());
  return 1;
}

}  // namespace

int RunCompanion(const std::vector<std::string>& args) {
  std::string input, output, completion;
  if (args.size() == 3) {
    std::string folder = args[2];
    // A trailing '/' is added so the paths built below join correctly; an empty folder stays
    // empty, making the paths relative.
    if (!folder.empty() && folder.back() != '/') folder += "/";
    std::string intFolder = folder + "int/";
    completion = intFolder + "vorn999.txt";
    std::string bytes;
    if (!common::ReadFileBytes(intFolder + "vorn091.txt", bytes))
      return Fail("", completion, "cannot read " + intFolder + "vorn091.txt");
    std::size_t start = 0;
    // The lines are split on '\n' with a trailing '\r' dropped; a later ENTREE= or SORTIE= line
    // replaces an earlier one.
    while (start < bytes.size()) {
      std::size_t end = bytes.find('\n', start);
      std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (StartsWithNoCase(line, "ENTREE=")) input = line.substr(7);
      if (StartsWithNoCase(line, "SORTIE=")) output = line.substr(7);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // Passing output lets Fail remove a stale output file when only ENTREE= is missing.
    if (input.empty() || output.empty()) return Fail(output, completion, "ENTREE= or SORTIE= missing");
  } else if (args.size() == 7) {
    // In the seven-argument form only arguments 4 to 6 are used; the others are fixed words in the
    // usage text.
    input = args[4];
    output = args[5];
    completion = args[6];
  } else {
    // A wrong argument count writes no completion file, since no completion path is known, and
    // returns 2 instead of 1.
    std::fprintf(stderr, "Usage: vornUC3 9 0 <work folder>\n       vornUC3 9 X TMP 0 <input> <output> <completion>\n");
    return 2;
  }
  std::string bytes;
  if (!common::ReadFileBytes(input, bytes)) return Fail(output, completion, "cannot read " + input);
  try {
    TextEncoding enc = DetectEncoding(bytes);
    // The detected encoding is used both to decode and to encode, so the output keeps the input's
    // encoding.
    std::string result = EncodeText(ReworkText(DecodeText(bytes, enc)), enc);
    common::WriteFileAtomic(output, result);
  } catch (const std::exception& e) {
    return Fail(output, completion, e.what());
  }
  WriteCompletion(completion, "0");
  return 0;
}

}  // namespace vornuc3
