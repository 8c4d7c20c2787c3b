// Shared-file counting and component registration.
#include "setup/support/shared_files.h"

#include "setup/support/file_primitives.h"
#include "setup/support/globals.h"
#include "setup/support/registry_access.h"
#include "setup/support/uStrOp.h"

namespace setup {

// The leading "\" makes the path absolute from the root, so it does not depend on any key a
// RegistryAccess has open.
const char* const kSharedDllsKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

namespace {

const char* const kComponentErrorCaption = "OCX/DLL登録エラー";

}  // namespace

// Returns 0 when the key cannot be opened, or when the value named by the path is missing or is
// not a DWORD. OpenKey is called with canCreate, so even a read creates the key when it is absent.
int GetSharedCount(const std::string& path) {
  RegistryAccess reg(plat::RegRoot::LocalMachine);
  if (!reg.OpenKey(kSharedDllsKey, true)) return 0;
  std::int32_t count = 0;
  if (reg.ReadInteger(path, count) != plat::err::kSuccess) return 0;
  return count;
}

// The returned count is the new one even when writing it failed. Example: raising a file that
// exists in place with no value goes 0 → 1 → 2. Lowering from 1 goes to 0 and deletes the value.
// When the open fails on that path, writeError stays at success.
int ChangeSharedCount(const std::string& path, bool raise, plat::ErrorCode* writeError) {
  int count = GetSharedCount(path);
  plat::ErrorCode code = plat::err::kSuccess;
  RegistryAccess reg(plat::RegRoot::LocalMachine);
  plat::ErrorCode openCode = reg.CreateKey(kSharedDllsKey);
  // OpenKey reports only a bool, so a failed open after a successful create is given a code here.
  if (openCode == plat::err::kSuccess && !reg.OpenKey(kSharedDllsKey, false)) openCode = plat::err::kFileNotFound;
  if (raise) {
    // A file found in place without a count was put there by an earlier install.
    if (count == 0 && FileExists(path)) count = 1;
    ++count;
    code = openCode != plat::err::kSuccess ? openCode : reg.WriteInteger(path, count);
  } else {
    --count;
    if (count > 0) {
      code = openCode != plat::err::kSuccess ? openCode : reg.WriteInteger(path, count);
    } else if (openCode == plat::err::kSuccess && reg.ValueExists(path)) {
      code = reg.DeleteValue(path);
    }
  }
  if (writeError) *writeError = code;
  return count;
}

bool IsComponentFile(const std::string& path) {
  // Matches either text anywhere in the path, ignoring case, not only at its end.
  return PosNoCase(".OCX", path) > 0 || PosNoCase(".DLL", path) > 0;
}

bool RegisterComponent(const std::string& path, bool doRegister) {
  std::int32_t result = 0;
  const char* entry = doRegister ? "DllRegisterServer" : "DllUnregisterServer";
  // callExport loads the library, calls the entry and frees the library again.
  const plat::LibraryCallStatus status = Sys().system.callExport(path, entry, result);
  if (status == plat::LibraryCallStatus::LoadFailed) {
    ShowMessageBox(path + "の読み込みに失敗しました．", kComponentErrorCaption, mb::kOk | mb::kIconExclamation);
    return false;
  }
  // After a successful load, unregistering returns false, whatever the entry returned or whether
  // it was found.
  if (!doRegister) return false;
  if (status == plat::LibraryCallStatus::ExportMissing) {
    ShowMessageBox(path + "のDllRegisterServerエントリが見つかりません．", kComponentErrorCaption, mb::kOk | mb::kIconExclamation);
    return false;
  }
  // Any nonzero value the entry returned counts as a failure.
  if (result != 0) {
    ShowMessageBox(path + "のDllRegisterServer関数が失敗しました．", kComponentErrorCaption, mb::kOk | mb::kIconExclamation);
    return false;
  }
  return true;
}

}  // namespace setup
