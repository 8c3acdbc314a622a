#pragma once
// The engine's type library, compiled in: library Cullaro, IScanner, IScannerEvents, coclass Scanner, ScanFlag and
// LanguageCode. Clients reach it through IDispatch::GetTypeInfo of a Scanner object.
#include "platform/comlite/typeinfo.h"

namespace cullaro {

const comlite::TypeLibrary& CullaroTypeLibrary();
const comlite::InterfaceDesc& IScannerDesc();
const comlite::CoclassDesc& ScannerCoclass();

}  // namespace cullaro
