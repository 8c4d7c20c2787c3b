// The planned failures of system calls: one wrapper per entry of the table, made from its list.
#include "tests/platform/sys_win32/syscall_faults.h"

#include <type_traits>

namespace plat::win32::testing {
namespace {

// The one living SyscallFaults. The constructor sets it and the destructor clears it. Every
// wrapper and ledger function reports through it, so the wrapped table entries may only run while
// one lives.
SyscallFaults* active = nullptr;

// How a wrapped function reports a planned failure. LastError sets the thread's last error and
// returns the fail value. Code returns the error code itself. Hresult returns the code wrapped as
// an HRESULT. Nothing returns the fail value and leaves the last error alone.
enum class Fails { LastError, Code, Hresult, Nothing };

// A number or a handle-like pointer as the function's result type.
template <typename R, typename V>
R as(V value) {
  // A number becomes a pointer result by way of INT_PTR, so the conversion is sign-extended; for
  // example, -1 becomes the all-ones pointer.
  if constexpr (std::is_pointer_v<R> && !std::is_pointer_v<V>) return reinterpret_cast<R>(static_cast<INT_PTR>(value));
  else return static_cast<R>(value);
}

// Only the WINAPI function-pointer form below is defined, so install does not compile for a table
// entry of any other type.
template <Syscall C, typename Fn>
struct Wrapper;

// Each Syscall value gets its own set of statics, so every table entry keeps its own real
// function, failure mode and fail value.
template <Syscall C, typename R, typename... A>
struct Wrapper<C, R(WINAPI*)(A...)> {
  using Value = std::conditional_t<std::is_void_v<R>, int, R>;
  static inline R(WINAPI* real)(A...) = nullptr;
  static inline Fails fails = Fails::LastError;
  static inline Value failValue{};

  // hit runs before the real function on every call, so the call is counted even when it fails,
  // and a stop rule throws FaultStop before the real function runs. A code that converts to true
  // means a rule fired, and the real function is skipped.
  static R WINAPI call(A... args) {
    if (ErrorCode code = active->hit(C)) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        switch (fails) {
          case Fails::LastError: SetLastError(code); return failValue;
          case Fails::Code: return as<R>(code);
          case Fails::Hresult: return as<R>(HRESULT_FROM_WIN32(code));
          case Fails::Nothing: break;
        }
        return failValue;
      }
    }
    return real(args...);
  }
};

// The real function is saved before the entry is pointed at call, because call forwards to
// W::real.
template <Syscall C, typename Fn, typename V>
void install(Fn& entry, Fails fails, V failValue) {
  using W = Wrapper<C, Fn>;
  W::real = entry;
  W::fails = fails;
  // The table's fail value is converted to the function's result type; a number can become a
  // handle this way.
  W::failValue = as<typename W::Value>(failValue);
  entry = &W::call;
}

// The calls that open and close handles keep the ledger; they run the planned wrapper first.
#define PAGINA_THROUGH(name) Wrapper<Syscall::name, decltype(&::name)>::call

// The planned wrapper runs first, so a planned failure also fails the ledger's open. Only a handle
// other than INVALID_HANDLE_VALUE is recorded.
HANDLE WINAPI ledgerCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE model) {
  HANDLE h = PAGINA_THROUGH(CreateFileW)(name, access, share, security, disposition, flags, model);
  if (h != INVALID_HANDLE_VALUE) active->opened(h);
  return h;
}

HANDLE WINAPI ledgerFindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW found) {
  HANDLE h = PAGINA_THROUGH(FindFirstFileW)(pattern, found);
  if (h != INVALID_HANDLE_VALUE) active->opened(h);
  return h;
}

// The handle leaves the ledger before the real close runs, so it is dropped even when the close
// itself fails or is faulted.
BOOL WINAPI ledgerCloseHandle(HANDLE h) {
  active->closed(h);
  return PAGINA_THROUGH(CloseHandle)(h);
}

BOOL WINAPI ledgerFindClose(HANDLE h) {
  active->closed(h);
  return PAGINA_THROUGH(FindClose)(h);
}

LONG WINAPI ledgerRegOpenKeyExW(HKEY parent, LPCWSTR name, DWORD options, REGSAM access, PHKEY key) {
  LONG rc = PAGINA_THROUGH(RegOpenKeyExW)(parent, name, options, access, key);
  // *key is only read on ERROR_SUCCESS, when the function has filled it.
  if (rc == ERROR_SUCCESS) active->opened(*key);
  return rc;
}

LONG WINAPI ledgerRegCreateKeyExW(HKEY parent, LPCWSTR name, DWORD reserved, LPWSTR cls, DWORD options,
                                  REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY key, LPDWORD disposition) {
  LONG rc = PAGINA_THROUGH(RegCreateKeyExW)(parent, name, reserved, cls, options, access, security, key, disposition);
  if (rc == ERROR_SUCCESS) active->opened(*key);
  return rc;
}

LONG WINAPI ledgerRegCloseKey(HKEY key) {
  active->closed(key);
  return PAGINA_THROUGH(RegCloseKey)(key);
}

#undef PAGINA_THROUGH

}  // namespace

// active is set before any entry is wrapped. The seven ledger entries are overwritten only after
// the definitions are installed. If they came first, install would save a ledger function as the
// real one, and that wrapper would then call back into the ledger without end.
SyscallFaults::SyscallFaults() {
  active = this;
  Syscalls& t = sys();
#define PAGINA_SYSCALL(name, fails, value) install<Syscall::name>(t.name, Fails::fails, value);
#define PAGINA_SYSCALL_AT_RUN_TIME(name, fails, value) PAGINA_SYSCALL(name, fails, value)
#include "platform/sys/win32/syscalls.def"
  t.CreateFileW = &ledgerCreateFileW;
  t.FindFirstFileW = &ledgerFindFirstFileW;
  t.CloseHandle = &ledgerCloseHandle;
  t.FindClose = &ledgerFindClose;
  t.RegOpenKeyExW = &ledgerRegOpenKeyExW;
  t.RegCreateKeyExW = &ledgerRegCreateKeyExW;
  t.RegCloseKey = &ledgerRegCloseKey;
}

SyscallFaults::~SyscallFaults() {
  restoreSyscalls();
  active = nullptr;
}

int SyscallFaults::add(const SyscallFault& fault) {
  rules_.push_back(Rule{fault});
  // A rule's id is its index, in the order the rules were added.
  return static_cast<int>(rules_.size()) - 1;
}

int SyscallFaults::fired(int id) const {
  // An id that was never returned gives 0, not an error.
  return id >= 0 && id < static_cast<int>(rules_.size()) ? rules_[id].fired : 0;
}

std::string SyscallFaults::unfired() const {
  std::string out;
  for (const Rule& r : rules_) {
    if (r.fired > 0) continue;
    out += std::string(syscallName(r.fault.call)) + " #" + std::to_string(r.fault.nth) + " never fired (" +
           std::to_string(r.seen) + " calls)\n";
  }
  return out;
}

// Every call is logged, and every rule for this call counts it, even after an earlier rule has
// fired. Only the first firing rule, in the order rules were added, takes effect, and only that
// rule's fired count grows. Example: a rule with nth 2 fires on the second call only, but with
// persistent set it fires on calls 2, 3, 4 and on. The throw waits until after the loop, so all
// the seen counts are up to date first.
ErrorCode SyscallFaults::hit(Syscall call) {
  calls_.push_back(call);
  ErrorCode result = err::kSuccess;
  bool stop = false;
  for (Rule& r : rules_) {
    if (r.fault.call != call) continue;
    ++r.seen;
    const bool fires = r.fault.persistent ? r.seen >= r.fault.nth : r.seen == r.fault.nth;
    if (fires && result == err::kSuccess && !stop) {
      ++r.fired;
      if (r.fault.stop) stop = true;
      else result = r.fault.code;
    }
  }
  if (stop) throw FaultStop(syscallName(call));
  return result;
}

}  // namespace plat::win32::testing
