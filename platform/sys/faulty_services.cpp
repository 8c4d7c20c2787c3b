// The fault-injecting wrapper: every call asks the plan first, then goes to the wrapped service.
#include "platform/sys/faulty_services.h"

#include <algorithm>

namespace plat {

namespace {

// opName indexes this array by the Op value, so its entries must stay in Op's order: each op of
// the list, then the two catch-all names.
const char* const kOpNames[] = {
#define PAGINA_SERVICE_OP(op, method, ...) #method,
#include "platform/sys/service_ops.def"
    "any file call", "any call",
};

// Each op the list marks as a file op becomes a case label falling through to true; this is what
// lets a rule for Op::AnyFile match it.
bool isFileOp(Op op) {
  switch (op) {
#define PAGINA_FILE_OP(op, ...) case Op::op:
#include "platform/sys/service_ops.def"
      return true;
    default: return false;
  }
}

// Only A to Z are lowered; every other byte, multibyte ones included, is compared as is.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Bytes compared with ASCII letters folded; a test's substring names a path well enough.
bool containsNoCase(const std::string& text, const std::string& part) {
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                        [](char a, char b) { return foldAscii(a) == foldAscii(b); });
  return it != text.end();
}

}  // namespace

const char* opName(Op op) { return kOpNames[static_cast<int>(op)]; }

// The returned index is the id for fired and seen; rules are never removed, so ids stay valid.
int FaultPlan::add(const Fault& fault) {
  rules_.push_back(Rule{fault});
  return static_cast<int>(rules_.size()) - 1;
}

// Rules are only deactivated: their counts stay readable, and unfired still lists those that never
// fired.
void FaultPlan::clear() {
  for (Rule& r : rules_) r.active = false;
}

// An id out of range reads as 0.
int FaultPlan::fired(int id) const {
  return id >= 0 && id < static_cast<int>(rules_.size()) ? rules_[id].fired : 0;
}

int FaultPlan::seen(int id) const {
  return id >= 0 && id < static_cast<int>(rules_.size()) ? rules_[id].seen : 0;
}

// One line per rule that never fired, e.g. an op name, " #3", an optional path part and " never
// fired (2 matching calls)".
std::string FaultPlan::unfired() const {
  std::string out;
  for (const Rule& r : rules_) {
    if (r.fired > 0) continue;
    out += std::string(opName(r.fault.operation)) + " #" + std::to_string(r.fault.nth);
    if (!r.fault.pathContains.empty()) out += " on \"" + r.fault.pathContains + "\"";
    out += " never fired (" + std::to_string(r.seen) + " matching calls)\n";
  }
  return out;
}

// Walks the active rules in the order they were added.
ErrorCode FaultPlan::hit(Op op, std::initializer_list<const std::string*> paths) {
  ErrorCode result = err::kSuccess;
  bool stop = false;
  for (Rule& r : rules_) {
    if (!r.active) continue;
    const Op want = r.fault.operation;
    if (want != Op::Any && want != op && !(want == Op::AnyFile && isFileOp(op))) continue;
    // A rule with a path part matches when any non-null path holds it, case-folded.
    if (!r.fault.pathContains.empty()) {
      bool found = false;
      for (const std::string* p : paths)
        if (p && containsNoCase(*p, r.fault.pathContains)) found = true;
      if (!found) continue;
    }
    // Seen counts advance on every matching rule, even after an earlier one has fired, so later
    // rules keep counting.
    ++r.seen;
    // With nth 3, a one-shot rule fires on the third matching call only; a persistent one fires on
    // the third and every later call.
    const bool fires = r.fault.persistent ? r.seen >= r.fault.nth : r.seen == r.fault.nth;
    // Only the first rule to fire takes effect; later rules that reach their nth are not counted
    // as fired.
    if (fires && result == err::kSuccess && !stop) {
      ++r.fired;
      if (r.fault.stop) stop = true;
      else result = r.fault.code;
    }
  }
  // The throw comes after the loop, so every rule's count is updated first; the message names the
  // op and its paths.
  if (stop) {
    std::string where = opName(op);
    for (const std::string* p : paths)
      if (p) where += " " + *p;
    throw FaultStop(where);
  }
  return result;
}

namespace {

// Each wrapper asks the plan, then calls the wrapped service; a failed call returns what the
// list says for it (e, the planned code, for the calls that return one).
#define PAGINA_UNPACK(...) __VA_ARGS__
// When the plan returns a code, the wrapped service is never called and the method returns
// `failed`, which may use e; a stop fault throws from hit before either.
#define PAGINA_FAULTY_OP(op, method, result, parameters, arguments, paths, failed) \
  result method parameters override {                                             \
    if (ErrorCode e = plan_.hit(Op::op, {PAGINA_UNPACK paths})) {                  \
      (void)e;                                                                     \
      return failed;                                                               \
    }                                                                              \
    return in_.method arguments;                                                   \
  }

class FaultyFileSystem : public FileSystem {
 public:
  FaultyFileSystem(FileSystem& inner, FaultPlan& plan) : in_(inner), plan_(plan) {}
#define PAGINA_FILE_OP PAGINA_FAULTY_OP
#include "platform/sys/service_ops.def"

 private:
  FileSystem& in_;
  FaultPlan& plan_;
};

class FaultyRegistry : public Registry {
 public:
  FaultyRegistry(Registry& inner, FaultPlan& plan) : in_(inner), plan_(plan) {}
#define PAGINA_REGISTRY_OP PAGINA_FAULTY_OP
#include "platform/sys/service_ops.def"

 private:
  Registry& in_;
  FaultPlan& plan_;
};

class FaultyShell : public Shell {
 public:
  FaultyShell(Shell& inner, FaultPlan& plan) : in_(inner), plan_(plan) {}
#define PAGINA_SHELL_OP PAGINA_FAULTY_OP
#include "platform/sys/service_ops.def"

 private:
  Shell& in_;
  FaultPlan& plan_;
};

class FaultySystemInfo : public SystemInfo {
 public:
  FaultySystemInfo(SystemInfo& inner, FaultPlan& plan) : in_(inner), plan_(plan) {}
#define PAGINA_SYSTEM_OP PAGINA_FAULTY_OP
#include "platform/sys/service_ops.def"

 private:
  SystemInfo& in_;
  FaultPlan& plan_;
};

#undef PAGINA_FAULTY_OP
#undef PAGINA_UNPACK

}  // namespace

// Members are built in declaration order: profiles reads through the faulty files, so profile
// access also passes through the plan.
struct FaultyServices::Impl {
  Impl(Services inner, FaultPlan& plan)
      : files(inner.files, plan),
        registry(inner.registry, plan),
        shell(inner.shell, plan),
        system(inner.system, plan),
        profiles(files) {}
  FaultyFileSystem files;
  FaultyRegistry registry;
  FaultyShell shell;
  FaultySystemInfo system;
  ProfileStore profiles;
};

FaultyServices::FaultyServices(Services inner) : impl_(std::make_unique<Impl>(inner, plan_)) {}
FaultyServices::~FaultyServices() = default;

// The references point into impl_ and are valid only while this object lives.
Services FaultyServices::services() {
  return Services{impl_->files, impl_->registry, impl_->shell, impl_->system, impl_->profiles};
}
FileSystem& FaultyServices::files() { return impl_->files; }
Registry& FaultyServices::registry() { return impl_->registry; }
Shell& FaultyServices::shell() { return impl_->shell; }
SystemInfo& FaultyServices::system() { return impl_->system; }
ProfileStore& FaultyServices::profiles() { return impl_->profiles; }

}  // namespace plat
