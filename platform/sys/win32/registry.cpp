// Registry services over the wide registry functions; every key handle is opened and closed in one call.
#include <windows.h>

#include "platform/sys/win32/syscalls.h"
#include "platform/sys/win32/win32_services.h"
#include "platform/sys/win32/win32_util.h"

namespace plat {

using win32::narrow;
using win32::sys;
using win32::wide;

namespace {

// Each of the four RegRoot values maps to its predefined root handle; any other value falls
// through to HKEY_LOCAL_MACHINE.
HKEY rootKey(RegRoot root) {
  switch (root) {
    case RegRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegRoot::Users: return HKEY_USERS;
  }
  return HKEY_LOCAL_MACHINE;
}

// Owns one opened key and closes it when it leaves scope, so every early return in the methods
// below still closes the key; a handle that was never filled stays null and is not closed.
struct Key {
  HKEY h = nullptr;
  ~Key() {
    if (h) sys().RegCloseKey(h);
  }
};

// The registry function's own return code passes through unchanged, so callers treat zero as
// success and any other value as the system error.
ErrorCode openKey(RegRoot root, const std::string& path, REGSAM access, Key& key) {
  return static_cast<ErrorCode>(sys().RegOpenKeyExW(rootKey(root), wide(path).c_str(), 0, access, &key.h));
}

// Deletes a key below parent with everything under it; written out rather than RegDeleteTree so
// that it also runs on systems that lack that function.
LONG deleteTree(HKEY parent, const std::wstring& name) {
  HKEY h = nullptr;
  LONG rc = sys().RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WRITE, &h);
  if (rc != ERROR_SUCCESS) return rc;
  // All child names are collected before any is deleted, because deleting while enumerating by
  // index would shift the indexes and skip entries.
  std::vector<std::wstring> children;
  for (DWORD i = 0;; ++i) {
    wchar_t buf[256];
    DWORD len = 256;
    // A child name that does not fit the 256-character buffer ends the listing with that
    // function's code, which the check below then returns.
    rc = sys().RegEnumKeyExW(h, i, buf, &len, nullptr, nullptr, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) break;
    children.emplace_back(buf, len);
  }
  // A listing cut short would leave keys behind, and deleting the key would then fail with
  // another code than the one that says why.
  if (rc != ERROR_NO_MORE_ITEMS) {
    sys().RegCloseKey(h);
    return rc;
  }
  // Each child is removed depth-first by this same function, with h as its parent; the first
  // failure closes h and is returned, and the keys not yet reached stay in place.
  for (const auto& c : children) {
    rc = deleteTree(h, c);
    if (rc != ERROR_SUCCESS) {
      sys().RegCloseKey(h);
      return rc;
    }
  }
  // The key's own handle is closed before the key is deleted through its parent.
  sys().RegCloseKey(h);
  return sys().RegDeleteKeyW(parent, name.c_str());
}

}  // namespace

ErrorCode Win32Registry::createKey(RegRoot root, const std::string& path) {
  HKEY h = nullptr;
  // Opens the key if it exists and creates it if not, so an existing key also gives success; the
  // handle is only needed for that step and is closed at once.
  LONG rc = sys().RegCreateKeyExW(rootKey(root), wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                  nullptr, &h, nullptr);
  if (rc == ERROR_SUCCESS) sys().RegCloseKey(h);
  return static_cast<ErrorCode>(rc);
}

bool Win32Registry::keyExists(RegRoot root, const std::string& path) {
  Key k;
  // Any failure to open for reading counts as absent, including a denied access.
  return openKey(root, path, KEY_READ, k) == err::kSuccess;
}

ErrorCode Win32Registry::readValue(RegRoot root, const std::string& path, const std::string& name, RegValue& out) {
  Key k;
  if (ErrorCode e = openKey(root, path, KEY_QUERY_VALUE, k)) return e;
  std::wstring wname = wide(name);
  DWORD type = 0, size = 0;
  // With no buffer, this first call only reports the value's type and size in bytes.
  LONG rc = sys().RegQueryValueExW(k.h, wname.c_str(), nullptr, &type, nullptr, &size);
  std::vector<BYTE> data;
  // The value may grow between the two calls; ask again while it does.
  while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
    // One extra wide character of zeros is added, so a string stored without its terminator still
    // ends in zeros here; for example, a size of 6 gives an 8-byte buffer.
    data.assign(size + sizeof(wchar_t), 0);
    DWORD got = size;
    rc = sys().RegQueryValueExW(k.h, wname.c_str(), nullptr, &type, data.data(), &got);
    if (rc == ERROR_SUCCESS) {
      size = got;
      break;
    }
    // On ERROR_MORE_DATA, got holds the size now needed, and the loop asks again with a buffer of
    // that size.
    if (rc == ERROR_MORE_DATA) size = got;
  }
  if (rc != ERROR_SUCCESS) return static_cast<ErrorCode>(rc);
  out.type = type;
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // Whole wide characters only: for "ab" with its terminator in 6 bytes, chars is 3, and
    // trailing zeros are stripped to leave "ab".
    size_t chars = size / sizeof(wchar_t);
    std::wstring w(chars, L'\0');
    if (chars) memcpy(&w[0], data.data(), chars * sizeof(wchar_t));
    while (!w.empty() && w.back() == L'\0') w.pop_back();
    out.data = narrow(w);
  } else {
    out.data.assign(reinterpret_cast<const char*>(data.data()), size);
  }
  return err::kSuccess;
}

ErrorCode Win32Registry::writeValue(RegRoot root, const std::string& path, const std::string& name,
                                    const RegValue& value) {
  Key k;
  if (ErrorCode e = openKey(root, path, KEY_SET_VALUE, k)) return e;
  LONG rc;
  if (value.isString()) {
    std::wstring w = wide(value.data);
    // The text is stored as wide characters with its terminator: "ab" becomes 6 bytes, under the
    // type the caller gave.
    rc = sys().RegSetValueExW(k.h, wide(name).c_str(), 0, value.type, reinterpret_cast<const BYTE*>(w.c_str()),
                              static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
  } else {
    rc = sys().RegSetValueExW(k.h, wide(name).c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.data.data()),
                              static_cast<DWORD>(value.data.size()));
  }
  return static_cast<ErrorCode>(rc);
}

ErrorCode Win32Registry::deleteValue(RegRoot root, const std::string& path, const std::string& name) {
  Key k;
  if (ErrorCode e = openKey(root, path, KEY_SET_VALUE, k)) return e;
  return static_cast<ErrorCode>(sys().RegDeleteValueW(k.h, wide(name).c_str()));
}

ErrorCode Win32Registry::deleteKeyTree(RegRoot root, const std::string& path) {
  if (path.empty()) return err::kInvalidParameter;  // never the whole root
  return static_cast<ErrorCode>(deleteTree(rootKey(root), wide(path)));
}

ErrorCode Win32Registry::listSubKeys(RegRoot root, const std::string& path, std::vector<std::string>& names) {
  names.clear();
  Key k;
  if (ErrorCode e = openKey(root, path, KEY_ENUMERATE_SUB_KEYS, k)) return e;
  for (DWORD i = 0;; ++i) {
    wchar_t buf[256];
    DWORD len = 256;
    // Enumerates by index until ERROR_NO_MORE_ITEMS; any other code stops the listing and is
    // returned, with the names read so far kept in names.
    LONG rc = sys().RegEnumKeyExW(k.h, i, buf, &len, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) return err::kSuccess;
    if (rc != ERROR_SUCCESS) return static_cast<ErrorCode>(rc);
    names.push_back(narrow(buf, len));
  }
}

ErrorCode Win32Registry::listValues(RegRoot root, const std::string& path, std::vector<std::string>& names) {
  names.clear();
  Key k;
  if (ErrorCode e = openKey(root, path, KEY_QUERY_VALUE, k)) return e;
  DWORD maxName = 0;
  // The longest value name is reported in characters without its terminator, so the buffer gets
  // one more.
  LONG rc = sys().RegQueryInfoKeyW(k.h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName,
                                   nullptr, nullptr, nullptr);
  if (rc != ERROR_SUCCESS) return static_cast<ErrorCode>(rc);
  std::wstring buf(maxName + 1, L'\0');
  for (DWORD i = 0;; ++i) {
    // len is reset on each pass because the call replaces it with the length of the name it
    // returned.
    DWORD len = maxName + 1;
    rc = sys().RegEnumValueW(k.h, i, &buf[0], &len, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) return err::kSuccess;
    if (rc != ERROR_SUCCESS) return static_cast<ErrorCode>(rc);
    names.push_back(narrow(buf.data(), len));
  }
}

}  // namespace plat
