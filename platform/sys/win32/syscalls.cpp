// The system-call table, filled with the real functions; those looked up at run time go through
// findExport, and fail as the system does for a missing export when they are not there.
#include "platform/sys/win32/syscalls.h"

#include "platform/sys/win32/win32_util.h"

namespace plat::win32 {
namespace {

using GetDiskFreeSpaceExFn = decltype(&::GetDiskFreeSpaceExW);

BOOL WINAPI lookedUpGetDiskFreeSpaceExW(LPCWSTR root, PULARGE_INTEGER caller, PULARGE_INTEGER total,
                                         PULARGE_INTEGER free) {
  static const auto fn = findExport<GetDiskFreeSpaceExFn>(systemModule(L"kernel32.dll"), "GetDiskFreeSpaceExW");
  if (!fn) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return FALSE;
  }
  return fn(root, caller, total, free);
}

Syscalls makeReal() {
  Syscalls t;
#define PAGINA_SYSCALL(name, fails, value) t.name = &::name;
#define PAGINA_SYSCALL_AT_RUN_TIME(name, fails, value) t.name = &lookedUp##name;
#include "platform/sys/win32/syscalls.def"
  return t;
}

const char* const kNames[] = {
#define PAGINA_SYSCALL(name, fails, value) #name,
#define PAGINA_SYSCALL_AT_RUN_TIME(name, fails, value) #name,
#include "platform/sys/win32/syscalls.def"
};

}  // namespace

const Syscalls& realSyscalls() {
  static const Syscalls real = makeReal();
  return real;
}

Syscalls& sys() {
  static Syscalls table = realSyscalls();
  return table;
}

void restoreSyscall(Syscall call) {
  switch (call) {
#define PAGINA_SYSCALL(name, fails, value) \
  case Syscall::name: sys().name = realSyscalls().name; break;
#define PAGINA_SYSCALL_AT_RUN_TIME(name, fails, value) PAGINA_SYSCALL(name, fails, value)
#include "platform/sys/win32/syscalls.def"
    case Syscall::Count: break;
  }
}

void restoreSyscalls() { sys() = realSyscalls(); }

const char* syscallName(Syscall call) {
  const int i = static_cast<int>(call);
  return i >= 0 && i < static_cast<int>(Syscall::Count) ? kNames[i] : "?";
}

}  // namespace plat::win32
