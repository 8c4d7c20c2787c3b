// The registry accessor of the runs over the registry service.
#include "setup/support/registry_access.h"

#include "setup/support/globals.h"
#include "setup/support/uStrOp.h"

namespace setup {

// Wraps a registry service and a root, and keeps at most one open key path, with no handle held.
// Relative key names resolve against the open key. Values are read, written and deleted only in
// the open key, and give kInvalidHandle when no key is open. SetRoot closes the open key, and so
// does a successful DeleteKey of that key or of a key above it.
RegistryAccess::RegistryAccess(plat::RegRoot root) : RegistryAccess(Sys().registry, root) {}

RegistryAccess::RegistryAccess(plat::Registry& registry, plat::RegRoot root) : registry_(registry), root_(root) {}

void RegistryAccess::SetRoot(plat::RegRoot root) {
  CloseKey();
  root_ = root;
}

std::string RegistryAccess::Resolve(const std::string& key) const {
  // A key counts as absolute when its "T" stripping changes it; an absolute key ignores the open
  // key. For example, with "Software\X" open, "Sub" resolves to "Software\X\Sub" and "" resolves
  // to "Software\X".
  const bool absolute = RemovePathDelimiter(key, "T") != key;
  std::string path = RemovePathDelimiter(RemovePathDelimiter(key, "T"), "B");
  if (!absolute && open_ && !current_.empty()) path = path.empty() ? current_ : current_ + "\\" + path;
  return path;
}

plat::ErrorCode RegistryAccess::CreateKey(const std::string& key) { return registry_.createKey(root_, Resolve(key)); }

bool RegistryAccess::OpenKey(const std::string& key, bool canCreate) {
  const std::string path = Resolve(key);
  // The path is resolved before closing, because Resolve reads current_; closing first would lose
  // the base of a relative name.
  CloseKey();
  // With canCreate, a failed creation fails the open. The existence check then confirms the key
  // either way.
  if (canCreate && registry_.createKey(root_, path) != plat::err::kSuccess) return false;
  if (!registry_.keyExists(root_, path)) return false;
  open_ = true;
  current_ = path;
  return true;
}

void RegistryAccess::CloseKey() {
  open_ = false;
  current_.clear();
}

bool RegistryAccess::KeyExists(const std::string& key) { return registry_.keyExists(root_, Resolve(key)); }

plat::ErrorCode RegistryAccess::DeleteKey(const std::string& key) {
  const std::string path = Resolve(key);
  // The root itself is never a key to delete.
  if (path.empty()) return plat::err::kInvalidParameter;
  const plat::ErrorCode code = registry_.deleteKeyTree(root_, path);
  if (code == plat::err::kSuccess && open_) {
    // The trailing "\" keeps the key "Soft" from closing an open "Software". Only the key itself
    // or keys beneath it match.
    const std::string within = path + "\\";
    if (current_ == path || current_.compare(0, within.size(), within) == 0) CloseKey();
  }
  return code;
}

bool RegistryAccess::ValueExists(const std::string& name) {
  if (!open_) return false;
  plat::RegValue value;
  return registry_.readValue(root_, current_, name, value) == plat::err::kSuccess;
}

plat::ErrorCode RegistryAccess::ReadString(const std::string& name, std::string& out) {
  if (!open_) return plat::err::kInvalidHandle;
  plat::RegValue value;
  const plat::ErrorCode code = registry_.readValue(root_, current_, name, value);
  if (code != plat::err::kSuccess) return code;
  // Data that is not a string leaves out untouched and returns kRegInvalidData.
  if (!value.isString()) return kRegInvalidData;
  out = value.data;
  // Data written by other programs may carry its terminating zero.
  const std::size_t zero = out.find('\0');
  if (zero != std::string::npos) out.resize(zero);
  return plat::err::kSuccess;
}

plat::ErrorCode RegistryAccess::ReadInteger(const std::string& name, std::int32_t& out) {
  if (!open_) return plat::err::kInvalidHandle;
  plat::RegValue value;
  const plat::ErrorCode code = registry_.readValue(root_, current_, name, value);
  if (code != plat::err::kSuccess) return code;
  if (!value.isDword()) return kRegInvalidData;
  // The DWORD bits are reinterpreted, so 0xFFFFFFFF reads as -1.
  out = static_cast<std::int32_t>(value.asDword());
  return plat::err::kSuccess;
}

plat::ErrorCode RegistryAccess::Write(const std::string& name, const plat::RegValue& value) {
  if (!open_) return plat::err::kInvalidHandle;
  return registry_.writeValue(root_, current_, name, value);
}

plat::ErrorCode RegistryAccess::WriteString(const std::string& name, const std::string& value) {
  return Write(name, plat::RegValue::string(value));
}

plat::ErrorCode RegistryAccess::WriteExpandString(const std::string& name, const std::string& value) {
  return Write(name, plat::RegValue::string(value, plat::regtype::kExpandString));
}

plat::ErrorCode RegistryAccess::WriteInteger(const std::string& name, std::int32_t value) {
  // A negative value is stored as its bit pattern, so -1 is written as 0xFFFFFFFF and ReadInteger
  // reads it back as -1.
  return Write(name, plat::RegValue::dword(static_cast<std::uint32_t>(value)));
}

plat::ErrorCode RegistryAccess::DeleteValue(const std::string& name) {
  if (!open_) return plat::err::kInvalidHandle;
  return registry_.deleteValue(root_, current_, name);
}

std::string RootName(plat::RegRoot root) {
  switch (root) {
    case plat::RegRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case plat::RegRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case plat::RegRoot::Users: return "HKEY_USERS";
    // Any root not listed above, CurrentUser included, is named HKEY_CURRENT_USER.
    default: return "HKEY_CURRENT_USER";
  }
}

}  // namespace setup
