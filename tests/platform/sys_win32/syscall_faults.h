// Planned failures of single system calls, under the Win32 services: while a SyscallFaults lives,
// every entry of the system-call table goes through it, and the Nth call of a chosen function
// fails with a chosen code, once or from then on, or ends the program there (FaultStop), as
// FaultyServices does one level up. It also keeps the handles opened through the table.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/faulty_services.h"
#include "platform/sys/types.h"
#include "platform/sys/win32/syscalls.h"

namespace plat::win32::testing {

struct SyscallFault {
  SyscallFault(Syscall c, int n = 1, ErrorCode e = err::kAccessDenied, bool always = false, bool stopHere = false)
      : call(c), nth(n), code(e), persistent(always), stop(stopHere) {}

  Syscall call;
  int nth;          // 1 = the first call after the fault is planned
  ErrorCode code;   // given the way the function reports failures (syscalls.def)
  bool persistent;  // fail every call from the Nth on
  bool stop;        // instead of failing, throw FaultStop
};

// One at a time: the table's entries find the living one.
class SyscallFaults {
 public:
  SyscallFaults();
  ~SyscallFaults();  // the real functions go back into the table
  SyscallFaults(const SyscallFaults&) = delete;
  SyscallFaults& operator=(const SyscallFaults&) = delete;

  int add(const SyscallFault& fault);
  int fired(int id) const;
  // Planned faults that never fired, as readable lines ("" when every one fired).
  std::string unfired() const;
  // The calls made through the table since it was set up, in order.
  const std::vector<Syscall>& calls() const { return calls_; }
  // Files, searches and registry keys opened through the table and not closed through it.
  std::size_t openHandles() const { return open_.size(); }

  // For the table's entries.
  ErrorCode hit(Syscall call);
  void opened(const void* handle) { open_.insert(handle); }
  void closed(const void* handle) { open_.erase(handle); }

 private:
  struct Rule {
    SyscallFault fault;
    int seen = 0;
    int fired = 0;
  };
  std::vector<Rule> rules_;
  std::vector<Syscall> calls_;
  std::set<const void*> open_;
};

}  // namespace plat::win32::testing
