// The system-call table: every Win32 function that the file, folder, registry, shell and version
// services call goes through one pointer here, the real function by default. A test replaces an
// entry to make that one function fail, and so runs the branch that handles the failure.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <winver.h>

namespace plat::win32 {

enum class Syscall {
#define PAGINA_SYSCALL(name, fails, value) name,
#define PAGINA_SYSCALL_AT_RUN_TIME(name, fails, value) name,
#include "platform/sys/win32/syscalls.def"
  Count
};

// One typed pointer per function; the types come from the system's own declarations, so a
// replacement must match the function exactly, calling convention included.
struct Syscalls {
#define PAGINA_SYSCALL(name, fails, value) decltype(&::name) name;
#define PAGINA_SYSCALL_AT_RUN_TIME(name, fails, value) decltype(&::name) name;
#include "platform/sys/win32/syscalls.def"
};

// The table the services call through; a test may assign any entry.
Syscalls& sys();
// The entries as they are when nothing is replaced.
const Syscalls& realSyscalls();
// Puts back the real function of one entry, or of all.
void restoreSyscall(Syscall call);
void restoreSyscalls();
const char* syscallName(Syscall call);

}  // namespace plat::win32
