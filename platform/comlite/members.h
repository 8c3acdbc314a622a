#pragma once
// A server's members bound to the functions that serve them: one table per dual interface, from which both its
// type information (the FuncDesc list, slot after slot in table order) and its dispatch (Invoke calls the bound
// member function with the arguments already coerced) are derived. The parameter and result types come from the
// member function's own signature: HResult (T::*)(in..., R* out) noexcept, where the last parameter, when it is a
// pointer, is the retval and every other one an in-parameter (std::int32_t, bool, double, std::u16string).
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/comlite/comlite.h"
#include "platform/comlite/dispatch.h"
#include "platform/comlite/typeinfo.h"

namespace comlite {

namespace members_detail {

template <class T>
struct VarTypeOf;
template <>
struct VarTypeOf<std::int32_t> {
  static constexpr VarType value = VarType::Int32;
};
template <>
struct VarTypeOf<bool> {
  static constexpr VarType value = VarType::Bool;
};
template <>
struct VarTypeOf<double> {
  static constexpr VarType value = VarType::Double;
};
template <>
struct VarTypeOf<std::u16string> {
  static constexpr VarType value = VarType::String;
};

template <class... A>
struct Last {
  using type = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
};
template <>
struct Last<> {
  using type = void;
};

template <class Fn>
struct Signature;

template <class C, class... A>
struct Signature<HResult (C::*)(A...) noexcept> {
  using Class = C;
  using LastParam = typename Last<A...>::type;
  static constexpr bool kHasResult = std::is_pointer_v<LastParam>;
  static constexpr std::size_t kIn = kHasResult ? sizeof...(A) - 1 : sizeof...(A);
  // The value type of in-parameter I (const std::u16string& gives std::u16string).
  template <std::size_t I>
  using In = std::remove_cvref_t<std::tuple_element_t<I, std::tuple<A...>>>;
  using Result = std::remove_pointer_t<std::conditional_t<kHasResult, LastParam, int*>>;

  static std::vector<VarType> InTypes() {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      static_assert((!std::is_pointer_v<In<I>> && ...), "only the last parameter may be an out-parameter");
      return std::vector<VarType>{VarTypeOf<In<I>>::value...};
    }
    (std::make_index_sequence<kIn>{});
  }
  static VarType ResultType() {
    if constexpr (kHasResult)
      return VarTypeOf<Result>::value;
    else
      return VarType::Empty;
  }
};

// Calls Fn on obj with args (already of the in-parameters' types) and leaves its value in *result.
template <auto Fn>
HResult CallBound(typename Signature<decltype(Fn)>::Class& obj, std::span<const Variant> args, Variant* result) {
  using S = Signature<decltype(Fn)>;
  return [&]<std::size_t... I>(std::index_sequence<I...>)->HResult {
    if constexpr (S::kHasResult) {
      typename S::Result value{};
      const HResult hr = (obj.*Fn)(std::get<typename S::template In<I>>(args[I])..., &value);
      *result = std::move(value);
      return hr;
    } else {
      return (obj.*Fn)(std::get<typename S::template In<I>>(args[I])...);
    }
  }
  (std::make_index_sequence<S::kIn>{});
}

}  // namespace members_detail

// One member of an interface of class T and the function that serves it.
template <class T>
struct BoundMember {
  FuncDesc desc;  // its slot is given by the table
  HResult (*call)(T& obj, std::span<const Variant> args, Variant* result);
};

// Member<&T::get_Words>(6, InvokeKind::PropertyGet, "Words", {"index"}, "help"): names one parameter per
// in-parameter of the function (a name too many does not compile; one too few is refused by the table).
template <auto Fn>
BoundMember<typename members_detail::Signature<decltype(Fn)>::Class> Member(
    DispId dispid, InvokeKind kind, std::string_view name,
    const std::array<std::string_view, members_detail::Signature<decltype(Fn)>::kIn>& params,
    std::string_view help = {}, std::string_view resultName = "Value") {
  using S = members_detail::Signature<decltype(Fn)>;
  const std::vector<VarType> types = S::InTypes();
  std::vector<ParamDesc> described;
  for (std::size_t i = 0; i < params.size(); ++i) described.push_back({params[i], types[i]});
  return {FuncDesc{0, dispid, kind, name, std::move(described), S::ResultType(), help, resultName},
          &members_detail::CallBound<Fn>};
}

// The members of one dual interface in slot order.
template <class T>
class MemberTable {
 public:
  // Throws std::logic_error for a member whose parameters are not all named.
  explicit MemberTable(std::vector<BoundMember<T>> members) : members_(std::move(members)) {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      FuncDesc& f = members_[i].desc;
      f.slot = int(i + 1);
      for (const ParamDesc& p : f.params)
        if (p.name.empty()) throw std::logic_error("comlite: a parameter of " + std::string(f.name) + " has no name");
    }
  }

  // The type information of the members (for InterfaceDesc::funcs).
  std::vector<FuncDesc> Funcs() const {
    std::vector<FuncDesc> r;
    r.reserve(members_.size());
    for (const BoundMember<T>& m : members_) r.push_back(m.desc);
    return r;
  }

  // The whole of Invoke on obj, for an interface whose funcs are this table's Funcs().
  HResult Invoke(T& obj, const InterfaceDesc& iface, DispId dispid, InvokeKind kind, std::span<const Variant> args,
                 Variant* result, ExcepInfo* excep, std::uint32_t* argErr) const {
    return DispatchInvoke(iface, dispid, kind, args, result, excep, argErr,
                          [&](const FuncDesc& f, std::span<const Variant> a, Variant* r) -> HResult {
                            if (f.slot < 1 || std::size_t(f.slot) > members_.size()) return kMemberNotFound;
                            return members_[std::size_t(f.slot - 1)].call(obj, a, r);
                          });
  }

 private:
  std::vector<BoundMember<T>> members_;
};

}  // namespace comlite
