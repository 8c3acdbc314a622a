#pragma once
// The program folder and the private temporary folder.
#include <string>
#include <sys/types.h>

namespace common {

// The folder of the running executable (/proc/self/exe), with a trailing '/'.
std::string ProgramFolder();

// The private per-user temporary folder "${TMPDIR:-/tmp}/twinlex-<uid>/" (TMPDIR only when absolute), with a
// trailing '/'. Created with mode 0700; an existing one must be a real folder (not a link), owned by the user and
// not writable by group or others. Throws std::runtime_error "Cannot create <folder>" otherwise.
std::string PrivateTempFolder();

// The same rule under an explicit base folder and user id (for tests).
std::string PrivateTempFolder(const std::string& base, uid_t uid);

// Removes one trailing '/' or '\'.
std::string ExcludeTrailingDelimiter(const std::string& path);
// Adds a '/' unless the path already ends in '/' (or is empty).
std::string IncludeTrailingDelimiter(const std::string& path);

}  // namespace common
