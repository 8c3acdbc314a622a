#pragma once
// Late binding from a type-library table: what a server's IDispatch does with GetIDsOfNames and Invoke.
#include <functional>
#include <span>

#include "platform/comlite/comlite.h"
#include "platform/comlite/typeinfo.h"

namespace comlite {

// Converts v to type `to` the way automation coerces arguments:
//   integer <-> double (rounded half to even; out of range: kOverflow), integer/double -> Boolean (non-zero is
//   true), Boolean -> integer/double (true is -1), text -> number (decimal, surrounding blanks allowed; otherwise
//   kTypeMismatch), text -> Boolean ("true"/"false" in any case, or a number), anything -> text (decimal;
//   Booleans as "True"/"False"). Empty converts to 0, false or "" and nothing converts to Empty except Empty.
HResult ChangeType(const Variant& v, VarType to, Variant* out);

// Resolves names[0] among the members of iface (case ignored) and names[1..] among that member's parameters.
HResult DispatchGetIDsOfNames(const InterfaceDesc& iface, std::span<const std::u16string> names, std::span<DispId> ids);

// Calls a member after its arguments have been coerced to its parameter types. It returns the member's result and
// leaves the value in *result (already of the member's result type).
using MemberCall = std::function<HResult(const FuncDesc& func, std::span<const Variant> args, Variant* result)>;

// The whole of Invoke from the table: finds the member by dispid and kind (a combined kind tries Method, then
// PropertyGet, then PropertyPut), checks the argument count (kBadParamCount), coerces the arguments (kTypeMismatch or
// kOverflow with *argErr = the argument's index), calls it, and turns a failure of the member into kException with
// the exception record built from the thread's error information (the information is taken; when excep is null it
// is left in place for the caller to fetch).
HResult DispatchInvoke(const InterfaceDesc& iface, DispId dispid, InvokeKind kind, std::span<const Variant> args,
                       Variant* result, ExcepInfo* excep, std::uint32_t* argErr, const MemberCall& call);

}  // namespace comlite
