// The registry service over the machine's registry file; every change is saved at once.
#include "platform/sys/posix/cp932.h"
#include "platform/sys/posix/posix_services.h"

namespace plat::posix {
namespace {

// Only the four roots the store knows are accepted here; any other RegRoot makes createKey return
// an invalid-handle error before the store is touched.
bool validRoot(RegRoot root) {
  return root == RegRoot::ClassesRoot || root == RegRoot::CurrentUser || root == RegRoot::LocalMachine ||
         root == RegRoot::Users;
}

// Value names match without ASCII case, and the first match in writing order wins; end() means the
// name is absent. The scan is linear because values is a vector kept in writing order, the order
// the saved file preserves.
std::vector<std::pair<std::string, RegValue>>::iterator findValue(RegKey& key, const std::string& name) {
  for (auto it = key.values.begin(); it != key.values.end(); ++it)
    if (equalsNoCase(it->first, name)) return it;
  return key.values.end();
}

}  // namespace

// An existing key returns success without saving, so the file is rewritten only when a key is new;
// find with create set makes every missing key along the path at once.
ErrorCode PosixRegistry::createKey(RegRoot root, const std::string& path) {
  if (!validRoot(root)) return err::kInvalidHandle;
  if (s_.registry.find(root, path, false)) return err::kSuccess;
  s_.registry.find(root, path, true);
  s_.registry.save();
  return err::kSuccess;
}

bool PosixRegistry::keyExists(RegRoot root, const std::string& path) {
  return s_.registry.find(root, path, false) != nullptr;
}

ErrorCode PosixRegistry::readValue(RegRoot root, const std::string& path, const std::string& name, RegValue& out) {
  RegKey* key = s_.registry.find(root, path, false);
  if (!key) return err::kFileNotFound;
  auto it = findValue(*key, name);
  if (it == key->values.end()) return err::kFileNotFound;
  out = it->second;
  return err::kSuccess;
}

ErrorCode PosixRegistry::writeValue(RegRoot root, const std::string& path, const std::string& name,
                                    const RegValue& value) {
  // A value is never written under a missing key: that gives file-not-found, so createKey has to
  // come first.
  RegKey* key = s_.registry.find(root, path, false);
  if (!key) return err::kFileNotFound;
  auto it = findValue(*key, name);
  // A new name is appended, keeping writing order; an existing one keeps its place and its first
  // spelling, and only its type and data change.
  if (it == key->values.end()) {
    key->values.emplace_back(name, value);
  } else {
    it->second = value;
  }
  s_.registry.save();
  return err::kSuccess;
}

ErrorCode PosixRegistry::deleteValue(RegRoot root, const std::string& path, const std::string& name) {
  RegKey* key = s_.registry.find(root, path, false);
  if (!key) return err::kFileNotFound;
  auto it = findValue(*key, name);
  if (it == key->values.end()) return err::kFileNotFound;
  key->values.erase(it);
  s_.registry.save();
  return err::kSuccess;
}

ErrorCode PosixRegistry::deleteKeyTree(RegRoot root, const std::string& path) {
  // Existence is checked first so that a missing key gives file-not-found; remove alone cannot
  // tell that case from a root path.
  if (!s_.registry.find(root, path, false)) return err::kFileNotFound;
  if (!s_.registry.remove(root, path)) return err::kAccessDenied;  // a root key is never deleted
  s_.registry.save();
  return err::kSuccess;
}

ErrorCode PosixRegistry::listSubKeys(RegRoot root, const std::string& path, std::vector<std::string>& names) {
  RegKey* key = s_.registry.find(root, path, false);
  if (!key) return err::kFileNotFound;
  names.clear();
  // Sub-keys come in the order of their case-folded map keys, but each is reported in the spelling
  // it was created with.
  for (const auto& [folded, sub] : key->subKeys) names.push_back(sub->name);
  return err::kSuccess;
}

ErrorCode PosixRegistry::listValues(RegRoot root, const std::string& path, std::vector<std::string>& names) {
  RegKey* key = s_.registry.find(root, path, false);
  if (!key) return err::kFileNotFound;
  names.clear();
  // Values come in writing order; the default value shows as an empty name.
  for (const auto& [name, value] : key->values) names.push_back(name);
  return err::kSuccess;
}

}  // namespace plat::posix
