/*
 * Implements the shared core of comlite: GUID text conversion, texts for result codes, the
 * per-thread error-information slot, variant type names, the ABI tag, and UTF-8/UTF-16 conversion.
 * Guid::Parse and ToString convert between the braced hexadecimal form and the d1/d2/d3/d4 fields.
 * MessageOf maps known codes to fixed texts and any other code to its hexadecimal form.
 * SetErrorInfo and GetErrorInfo share one thread_local slot, and GetErrorInfo empties it, so each
 * stored description is read at most once.
 */
#include "platform/comlite/comlite.h"

#include <cstdio>

#include "common/text.h"

namespace comlite {

// ---------------------------------------------------------------------------------------------------------------
namespace {

// Gives the value 0 to 15 of one hexadecimal digit of either case, or -1 for any other character,
// which Parse treats as a failure.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each thread has its own slot, so error information set on one thread is never seen by another.
thread_local std::optional<ErrorInfo> t_errorInfo;

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  // Exactly 38 characters must be wrapped in braces, which are stripped to leave 36; any other
  // length must already be 36.
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') return std::nullopt;
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;
  // Hyphens sit at fixed positions, giving groups of 8, 4, 4, 4 and 12 digits.
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
  std::uint8_t bytes[16];
  int n = 0;
  // Every group has an even length, so digit pairs never straddle a hyphen and i + 1 stays inside
  // the text; 32 digits yield 16 bytes.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '-') {
      ++i;
      continue;
    }
    int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
    if (hi < 0 || lo < 0 || text[i + 1] == '-') return std::nullopt;
    bytes[n++] = std::uint8_t(hi * 16 + lo);
    i += 2;
  }
  if (n != 16) return std::nullopt;
  Guid g;
  // Bytes are read in text order into big-endian fields: "01234567-..." gives d1 0x01234567.
  g.d1 = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
  g.d2 = std::uint16_t(bytes[4] << 8 | bytes[5]);
  g.d3 = std::uint16_t(bytes[6] << 8 | bytes[7]);
  // The last two groups fill d4 in order: the fourth group gives d4[0..1] and the fifth d4[2..7].
  for (int i = 0; i < 8; ++i) g.d4[i] = bytes[8 + i];
  return g;
}

std::string Guid::ToString() const {
  // The formatted text is 38 characters plus the terminator, which fits in 40.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(d1), unsigned(d2),
                unsigned(d3), d4[0], d4[1], d4[2], d4[3], d4[4], d4[5], d4[6], d4[7]);
  return buf;
}

// ---------------------------------------------------------------------------------------------------------------
std::string HexOf(HResult hr) {
  char buf[16];
  // Prints the bit pattern as eight upper-case digits: kFail gives "0x80004005".
  std::snprintf(buf, sizeof buf, "0x%08X", unsigned(hr));
  return buf;
}

std::u16string MessageOf(HResult hr) {
  const char* text = nullptr;
  switch (hr) {
    case kOk: text = "The operation completed successfully."; break;
    case kFalse: text = "The operation completed (false)."; break;
    case kUnexpected: text = "Catastrophic failure"; break;
    case kNotImplemented: text = "Not implemented"; break;
    case kNoInterface: text = "No such interface supported"; break;
    case kPointer: text = "Invalid pointer"; break;
    case kFail: text = "Unspecified error"; break;
    case kOutOfMemory: text = "Not enough memory resources are available to complete this operation."; break;
    case kInvalidArg: text = "The parameter is incorrect."; break;
    case kModuleNotFound: text = "The specified module could not be found."; break;
    case kNoAggregation: text = "Class does not support aggregation (or class object is remote)"; break;
    case kClassNotAvailable: text = "ClassFactory cannot supply requested class"; break;
    case kClassNotRegistered: text = "Class not registered"; break;
    case kRegistryWrite: text = "The class registry could not be written"; break;
    case kInvalidProgId: text = "Invalid class string"; break;
    case kErrorInDll: text = "Error in the DLL"; break;
    case kNoConnection: text = "Connection does not exist"; break;
    case kAdviseLimit: text = "Connection limit reached"; break;
    case kCannotConnect: text = "Cannot connect the sink: it does not implement the connection interface"; break;
    case kUnknownInterface: text = "Unknown interface."; break;
    case kMemberNotFound: text = "Member not found."; break;
    case kParamNotFound: text = "Parameter not found."; break;
    case kTypeMismatch: text = "Type mismatch."; break;
    case kUnknownName: text = "Unknown name."; break;
    case kException: text = "Exception occurred."; break;
    case kOverflow: text = "Out of present range."; break;
    case kBadParamCount: text = "Invalid number of parameters."; break;
    case kWrongThread: text = "The application called an interface that was marshalled for a different thread."; break;
    default: break;
  }
  if (text) return FromUtf8(text);
  // Codes without a fixed text show their pattern: HResult(0x80001234) gives "Error 0x80001234".
  return FromUtf8("Error " + HexOf(hr));
}

// ---------------------------------------------------------------------------------------------------------------
void SetErrorInfo(std::optional<ErrorInfo> info) { t_errorInfo = std::move(info); }

std::optional<ErrorInfo> GetErrorInfo() {
  // Moving out of an optional leaves it engaged with a moved-from value, so reset is what actually
  // empties the slot.
  std::optional<ErrorInfo> r = std::move(t_errorInfo);
  t_errorInfo.reset();
  return r;
}

// The names follow the index order of the Variant alternatives; "?" covers values outside the
// enum.
const char* VarTypeName(VarType t) {
  switch (t) {
    case VarType::Empty: return "void";
    case VarType::Int32: return "long";
    case VarType::Bool: return "VARIANT_BOOL";
    case VarType::Double: return "double";
    case VarType::String: return "BSTR";
  }
  return "?";
}

// The text is fixed when this library is built; a server built the same way matches only with the
// same compiler major version, C++11 ABI setting and address-sanitizer choice.
const char* AbiTag() { return COMLITE_ABI_TAG_TEXT; }

// ---------------------------------------------------------------------------------------------------------------
std::string ToUtf8(std::u16string_view s) { return common::Utf16ToUtf8(s); }

std::u16string FromUtf8(std::string_view s) { return common::Utf8ToUtf16(s); }

}  // namespace comlite
