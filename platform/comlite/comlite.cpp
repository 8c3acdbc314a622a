#include "platform/comlite/comlite.h"

#include <cstdio>

namespace comlite {

// ---------------------------------------------------------------------------------------------------------------
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

thread_local std::optional<ErrorInfo> t_errorInfo;

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') return std::nullopt;
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
  std::uint8_t bytes[16];
  int n = 0;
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
  g.d1 = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
  g.d2 = std::uint16_t(bytes[4] << 8 | bytes[5]);
  g.d3 = std::uint16_t(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) g.d4[i] = bytes[8 + i];
  return g;
}

std::string Guid::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(d1), unsigned(d2),
                unsigned(d3), d4[0], d4[1], d4[2], d4[3], d4[4], d4[5], d4[6], d4[7]);
  return buf;
}

// ---------------------------------------------------------------------------------------------------------------
std::string HexOf(HResult hr) {
  char buf[16];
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
  return FromUtf8("Error " + HexOf(hr));
}

// ---------------------------------------------------------------------------------------------------------------
void SetErrorInfo(std::optional<ErrorInfo> info) { t_errorInfo = std::move(info); }

std::optional<ErrorInfo> GetErrorInfo() {
  std::optional<ErrorInfo> r = std::move(t_errorInfo);
  t_errorInfo.reset();
  return r;
}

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

const char* AbiTag() { return COMLITE_ABI_TAG_TEXT; }

// ---------------------------------------------------------------------------------------------------------------
std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t c = 0xFFFD;
    std::size_t len = 1;
    if (b < 0x80) {
      c = b;
    } else {
      int extra = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xC2 && b <= 0xDF ? 1 : -1;
      if (extra > 0 && i + std::size_t(extra) < s.size()) {
        char32_t v = b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
          unsigned char t = static_cast<unsigned char>(s[i + k]);
          if ((t & 0xC0) != 0x80) {
            ok = false;
            break;
          }
          v = (v << 6) | (t & 0x3F);
        }
        const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
          c = v;
          len = std::size_t(extra) + 1;
        }
      }
    }
    if (c >= 0x10000) {
      out += char16_t(0xD800 + ((c - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += char16_t(c);
    }
    i += len;
  }
  return out;
}

}  // namespace comlite
