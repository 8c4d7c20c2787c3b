// Fault injection as a wrapper around any set of services: the Nth matching call of an operation
// fails with a chosen code, once or from then on, or stops the program abruptly. Tests wrap the
// POSIX machine and the real Windows services alike, so one fault test runs against both.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/profile.h"
#include "platform/sys/services.h"

namespace plat {

// One per service method (service_ops.def); AnyFile matches every file-system call, Any every call.
enum class Op {
#define PAGINA_SERVICE_OP(op, ...) op,
#include "platform/sys/service_ops.def"
  AnyFile,
  Any,
};

const char* opName(Op op);

// Calls that return no code fail their own way: "" for texts, false, -1 for the platform id,
// LoadFailed for a library call, nothing for calls without a result.
struct Fault {
  // A constructor rather than member initialisers: tables of faults then build without the
  // i686 compiler's false "may be used uninitialized" on the path.
  Fault(Op op = Op::Any, std::string path = std::string(), int n = 1, ErrorCode c = err::kAccessDenied,
        bool always = false, bool stopHere = false)
      : operation(op), pathContains(std::move(path)), nth(n), code(c), persistent(always), stop(stopHere) {}

  Op operation;
  std::string pathContains;  // "" = any; else a substring (ASCII case ignored) of one of its paths
  int nth;                   // 1 = the first matching call after the fault is planned
  ErrorCode code;
  bool persistent;           // fail every matching call from the Nth on
  bool stop;                 // instead of failing, end the program there (throws FaultStop)
};

// The abrupt end of a program at a planned call: nothing after it runs, as after a power loss.
class FaultStop : public std::runtime_error {
 public:
  explicit FaultStop(const std::string& where) : std::runtime_error("stopped at " + where) {}
};

class FaultPlan {
 public:
  // Returns an id for fired() and seen().
  int add(const Fault& fault);
  // Retires every planned fault (their counts stay readable).
  void clear();
  int fired(int id) const;  // how often that fault failed (or stopped) a call
  int seen(int id) const;   // how many calls matched it
  // Planned faults that never fired, as readable lines ("" when every one fired).
  std::string unfired() const;
  // Called by the wrapper before every call: the code to fail with, or 0 to go ahead.
  ErrorCode hit(Op op, std::initializer_list<const std::string*> paths);

 private:
  struct Rule {
    Fault fault;
    int seen = 0;
    int fired = 0;
    bool active = true;
  };
  std::vector<Rule> rules_;
};

// The wrapped services, with one profile engine over the wrapped files (so profile writes meet
// the planned faults too).
class FaultyServices {
 public:
  explicit FaultyServices(Services inner);
  ~FaultyServices();
  FaultyServices(const FaultyServices&) = delete;
  FaultyServices& operator=(const FaultyServices&) = delete;

  Services services();
  FaultPlan& plan() { return plan_; }
  FileSystem& files();
  Registry& registry();
  Shell& shell();
  SystemInfo& system();
  ProfileStore& profiles();

 private:
  struct Impl;
  FaultPlan plan_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
