/*
 * Implements table-driven automation dispatch: ChangeType converts a Variant among the empty,
 * 32-bit integer, Boolean, double and UTF-16 text types. DispatchGetIDsOfNames maps a member name
 * and its parameter names to a dispid and parameter positions. DispatchInvoke finds the member,
 * coerces every argument with ChangeType and passes the results to the caller's MemberCall. The
 * thread's error information is cleared before each call, so a failure is reported with what that
 * call set, or with the HResult's message when it set nothing.
 */
#include "platform/comlite/dispatch.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace comlite {

namespace {

// Drops leading and trailing code units up to and including the space, so tabs and line breaks go
// too, and narrows the rest to bytes. *nonAscii flags any unit above 0x7F, whose narrowed byte
// means nothing, so callers must then reject the result.
std::string TrimmedAscii(const std::u16string& s, bool* nonAscii) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  std::string r;
  *nonAscii = false;
  for (std::size_t i = b; i < e; ++i) {
    if (s[i] > 0x7F) *nonAscii = true;
    r += char(s[i]);
  }
  return r;
}

bool ParseNumber(const std::u16string& s, double* out) {
  bool nonAscii = false;
  std::string t = TrimmedAscii(s, &nonAscii);
  if (nonAscii || t.empty()) return false;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // std::from_chars refuses a leading plus sign, so one is skipped here; a lone "+" is then empty
  // and refused.
  if (*first == '+') ++first;
  if (first == last) return false;
  auto [ptr, ec] = std::from_chars(first, last, *out, std::chars_format::general);
  // The whole trimmed text must be consumed and finite: "12abc" stops early and fails, and "inf"
  // or "nan" parse but are refused.
  return ec == std::errc() && ptr == last && std::isfinite(*out);
}

HResult DoubleToInt(double d, std::int32_t* out) {
  if (!std::isfinite(d)) return kOverflow;
  double r = std::nearbyint(d);  // the default rounding mode: half to even
  // The range is checked after rounding: 2147483647.4 gives 2147483647, but 2147483647.5 rounds to
  // 2147483648 and overflows.
  if (r < -2147483648.0 || r > 2147483647.0) return kOverflow;
  *out = static_cast<std::int32_t>(r);
  return kOk;
}

std::u16string DoubleText(double d) {
  char buf[64];
  // Gives the shortest text that reads back as the same double, such as "0.1" or "1e+21".
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
  if (ec != std::errc()) return u"";
  return FromUtf8(std::string_view(buf, std::size_t(ptr - buf)));
}

}  // namespace

HResult ChangeType(const Variant& v, VarType to, Variant* out) {
  const VarType from = TypeOf(v);
  // A value already of the target type is copied, so Empty to Empty is the only conversion that
  // yields Empty.
  if (from == to) {
    *out = v;
    return kOk;
  }
  switch (to) {
    case VarType::Empty: return kTypeMismatch;
    case VarType::Int32: {
      std::int32_t i = 0;
      switch (from) {
        case VarType::Empty: break;
        case VarType::Bool: i = std::get<bool>(v) ? -1 : 0; break;
        case VarType::Double:
          if (HResult hr = DoubleToInt(std::get<double>(v), &i); Failed(hr)) return hr;
          break;
        case VarType::String: {
          double d = 0;
          // Text goes through double, so "  12.5 " parses to 12.5 and then rounds to 12.
          if (!ParseNumber(std::get<std::u16string>(v), &d)) return kTypeMismatch;
          if (HResult hr = DoubleToInt(d, &i); Failed(hr)) return hr;
          break;
        }
        default: return kTypeMismatch;
      }
      *out = i;
      return kOk;
    }
    case VarType::Bool: {
      bool b = false;
      switch (from) {
        case VarType::Empty: break;
        case VarType::Int32: b = std::get<std::int32_t>(v) != 0; break;
        case VarType::Double: b = std::get<double>(v) != 0; break;
        case VarType::String: {
          const std::u16string& s = std::get<std::u16string>(v);
          bool nonAscii = false;
          std::string t = TrimmedAscii(s, &nonAscii);
          // Only ASCII letters are folded, so " TRUE " matches. Other text falls back to numbers,
          // where "0" is false, "2.5" is true and "yes" is a mismatch.
          for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
          double d = 0;
          if (!nonAscii && t == "true")
            b = true;
          else if (!nonAscii && t == "false")
            b = false;
          else if (ParseNumber(s, &d))
            b = d != 0;
          else
            return kTypeMismatch;
          break;
        }
        default: return kTypeMismatch;
      }
      *out = b;
      return kOk;
    }
    case VarType::Double: {
      double d = 0;
      switch (from) {
        case VarType::Empty: break;
        case VarType::Int32: d = std::get<std::int32_t>(v); break;
        case VarType::Bool: d = std::get<bool>(v) ? -1 : 0; break;
        case VarType::String:
          if (!ParseNumber(std::get<std::u16string>(v), &d)) return kTypeMismatch;
          break;
        default: return kTypeMismatch;
      }
      *out = d;
      return kOk;
    }
    case VarType::String: {
      std::u16string s;
      switch (from) {
        case VarType::Empty: break;
        case VarType::Int32: s = FromUtf8(std::to_string(std::get<std::int32_t>(v))); break;
        case VarType::Bool: s = std::get<bool>(v) ? u"True" : u"False"; break;
        case VarType::Double: s = DoubleText(std::get<double>(v)); break;
        default: return kTypeMismatch;
      }
      *out = std::move(s);
      return kOk;
    }
  }
  return kTypeMismatch;
}

HResult DispatchGetIDsOfNames(const InterfaceDesc& iface, std::span<const std::u16string> names,
                              std::span<DispId> ids) {
  if (names.empty() || ids.size() < names.size()) return kInvalidArg;
  // Every entry, including any beyond names.size(), starts as kDispIdUnknown and keeps it when its
  // name is not resolved.
  for (DispId& id : ids) id = kDispIdUnknown;
  // Several descriptions can share a name, such as a property's get and put. The dispid comes from
  // the first, and parameter names are searched in all of them in order.
  std::vector<const FuncDesc*> funcs = iface.FindByName(names[0]);
  if (funcs.empty()) return kUnknownName;
  ids[0] = funcs.front()->dispid;
  HResult hr = kOk;
  for (std::size_t n = 1; n < names.size(); ++n) {
    bool found = false;
    for (const FuncDesc* f : funcs) {
      for (std::size_t p = 0; p < f->params.size() && !found; ++p) {
        if (NameEquals(names[n], f->params[p].name)) {
          // A parameter's id is its zero-based position in the first description that names it.
          ids[n] = DispId(p);
          found = true;
        }
      }
      if (found) break;
    }
    // An unknown parameter does not stop the loop: the other names still get their ids, and the
    // call returns kUnknownName.
    if (!found) hr = kUnknownName;
  }
  return hr;
}

HResult DispatchInvoke(const InterfaceDesc& iface, DispId dispid, InvokeKind kind, std::span<const Variant> args,
                       Variant* result, ExcepInfo* excep, std::uint32_t* argErr, const MemberCall& call) {
  const FuncDesc* func = nullptr;
  // kind may combine several kinds; the first of these three, in this order, that the table has
  // for dispid is used.
  for (InvokeKind k : {InvokeKind::Method, InvokeKind::PropertyGet, InvokeKind::PropertyPut}) {
    if ((kind & k) && (func = iface.Find(dispid, k)) != nullptr) break;
  }
  if (!func) return kMemberNotFound;
  // The count must match exactly; no parameter is optional.
  if (args.size() != func->params.size()) return kBadParamCount;

  std::vector<Variant> coerced(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    HResult hr = ChangeType(args[i], func->params[i].type, &coerced[i]);
    if (Failed(hr)) {
      if (argErr) *argErr = std::uint32_t(i);
      return hr;
    }
  }

  Variant value;
  // Cleared so that information left by an earlier call is not reported for this one.
  SetErrorInfo(std::nullopt);
  HResult hr = call(*func, coerced, &value);
  if (Failed(hr)) {
    // Without a record to fill, the information set by the member stays on the thread.
    if (!excep) return kException;
    std::optional<ErrorInfo> info = GetErrorInfo();
    *excep = ExcepInfo{};
    excep->scode = hr;
    if (info) {
      excep->source = info->source;
      excep->description = info->description;
      excep->helpFile = info->helpFile;
      excep->helpContext = info->helpContext;
    } else {
      excep->description = MessageOf(hr);
    }
    return kException;
  }
  // A member without a result always yields an empty Variant, whatever call wrote. A success code
  // other than kOk is passed through.
  if (result) *result = func->result == VarType::Empty ? Variant{} : std::move(value);
  return hr;
}

}  // namespace comlite
