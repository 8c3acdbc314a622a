#pragma once
// The engine's type library, compiled in: library Cullaro, IScanner, IScannerEvents, coclass Scanner, ScanFlag and
// LanguageCode. Clients reach it through IDispatch::GetTypeInfo of a Scanner object. IScanner's members are one
// table (ScannerMembers) from which both its type information and the object's dispatch come.
#include "engine/server/iscanner.h"
#include "platform/comlite/members.h"
#include "platform/comlite/typeinfo.h"

namespace cullaro {

const comlite::TypeLibrary& CullaroTypeLibrary();
const comlite::InterfaceDesc& IScannerDesc();
const comlite::CoclassDesc& ScannerCoclass();
// IScanner's members with the functions that serve them; IScannerDesc().funcs are its Funcs().
const comlite::MemberTable<IScanner>& ScannerMembers();

}  // namespace cullaro
