#pragma once
// The interface of the small server library used by comlite's own tests.
#include "platform/comlite/comlite.h"

namespace comlite_test {

using comlite::HResult;

inline constexpr comlite::Guid LIBID_CounterLib{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0, 0, 0, 0, 0, 1}};
inline constexpr comlite::Guid IID_ICounter{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0, 0, 0, 0, 0, 2}};
inline constexpr comlite::Guid DIID_ICounterEvents{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0, 0, 0, 0, 0, 3}};
inline constexpr comlite::Guid CLSID_Counter{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0, 0, 0, 0, 0, 4}};

// Dual interface: Value (dispid 1, get/put), Add (2, method, fires Changed(value) with dispid 1), Fail (3, method:
// fails with kUnexpected and its text as error description), Label (4, get/put text), Scale (5, method: double,
// bool -> text "<value*factor>|<flag>").
struct ICounter : comlite::IDispatch {
  virtual HResult get_Value(std::int32_t* value) noexcept = 0;
  virtual HResult put_Value(std::int32_t value) noexcept = 0;
  virtual HResult Add(std::int32_t delta) noexcept = 0;
  virtual HResult Fail(const std::u16string& message) noexcept = 0;
  virtual HResult get_Label(std::u16string* value) noexcept = 0;
  virtual HResult put_Label(const std::u16string& value) noexcept = 0;
  virtual HResult Scale(double factor, bool flag, std::u16string* value) noexcept = 0;

 protected:
  ~ICounter() = default;
};

}  // namespace comlite_test

template <>
struct comlite::InterfaceId<comlite_test::ICounter> {
  static constexpr const Guid& value = comlite_test::IID_ICounter;
};
