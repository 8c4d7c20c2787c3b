// The host calls of a machine root that lies on Windows.
// Host paths are UTF-8 and reach the wide file functions as UTF-16.
#include <windows.h>

#include "platform/sys/posix/host_system.h"
#include "platform/sys/win32/syscalls.h"
#include "platform/sys/win32/win32_util.h"

namespace plat::posix::host {
namespace {

using win32::fromFiletime;
using win32::Handle;
using win32::lastError;
using win32::sys;

// A full path with "\" only and without "." or ".." parts, which may take the long form.
bool plainFullPath(const std::wstring& path) {
  const bool drive = path.size() > 2 && path[1] == L':' && path[2] == L'\\';
  const bool unc = path.compare(0, 2, L"\\\\") == 0 && path.compare(0, 4, L"\\\\?\\") != 0;
  if (!drive && !unc) return false;
  const std::wstring ends = path + L"\\";
  return ends.find(L"\\.\\") == std::wstring::npos && ends.find(L"\\..\\") == std::wstring::npos;
}

// A machine's folders nest deep below the temporary folder, so a long path is given in the form
// without the 260-character limit ("\\?\C:\..." or "\\?\UNC\server\...").
std::wstring widePath(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &out[0], n);
  if (out.size() < MAX_PATH - 12) return out;
  for (wchar_t& c : out)
    if (c == L'/') c = L'\\';
  if (!plainFullPath(out)) return out;
  return out[1] == L':' ? L"\\\\?\\" + out : L"\\\\?\\UNC" + out.substr(1);
}

std::string utf8Name(const wchar_t* name) {
  const int length = static_cast<int>(wcslen(name));
  int n = WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, name, length, &out[0], n, nullptr, nullptr);
  return out;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

Status status(const std::string& path) {
  Status out;
  const std::wstring wide = widePath(path);
  const size_t slash = wide.find_last_of(L"/\\");
  const std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (name.empty() || name == L"." || name == L".." || name.back() == L':') {
    if (!sys().GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return out;
  } else {
    // The host's names ignore case, the machine's only ASCII case: an entry counts only under
    // its own spelling, so a look-up under another one goes through the machine's folder index.
    if (name.find_first_of(L"*?") != std::wstring::npos) return out;
    WIN32_FIND_DATAW found;
    HANDLE h = sys().FindFirstFileW(wide.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return out;
    sys().FindClose(h);
    if (name != found.cFileName) return out;
    data.dwFileAttributes = found.dwFileAttributes;
    data.nFileSizeHigh = found.nFileSizeHigh;
    data.nFileSizeLow = found.nFileSizeLow;
    data.ftLastWriteTime = found.ftLastWriteTime;
  }
  out.exists = true;
  out.isDir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  out.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  out.lastWrite = fromFiletime(data.ftLastWriteTime);
  return out;
}

// The volume and file index play the device and inode.
Identity identity(const std::string& path) {
  Identity id;
  Handle h(sys().CreateFileW(widePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                             nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!h.ok() || !sys().GetFileInformationByHandle(h.h, &info)) return id;
  id.present = true;
  id.isDir = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  id.parts[0] = info.dwVolumeSerialNumber;
  id.parts[1] = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id.parts[2] = fromFiletime(info.ftLastWriteTime);
  id.parts[3] = fromFiletime(info.ftCreationTime);
  id.parts[4] = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  id.parts[5] = info.nNumberOfLinks;
  return id;
}

std::vector<std::string> listFolder(const std::string& folder) {
  std::vector<std::string> out;
  WIN32_FIND_DATAW found;
  HANDLE h = sys().FindFirstFileW((widePath(folder) + L"\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") out.push_back(utf8Name(found.cFileName));
  } while (sys().FindNextFileW(h, &found));
  sys().FindClose(h);
  return out;
}

ErrorCode makeFolder(const std::string& path) {
  return sys().CreateDirectoryW(widePath(path).c_str(), nullptr) ? err::kSuccess : lastError();
}

ErrorCode removeFolder(const std::string& path) {
  return sys().RemoveDirectoryW(widePath(path).c_str()) ? err::kSuccess : lastError();
}

ErrorCode removeFile(const std::string& path) {
  return sys().DeleteFileW(widePath(path).c_str()) ? err::kSuccess : lastError();
}

ErrorCode replace(const std::string& from, const std::string& to) {
  const std::wstring source = widePath(from), target = widePath(to);
  if (source != target && _wcsicmp(source.c_str(), target.c_str()) == 0) {
    // A change of letter case only: the host may take the target for the source itself and keep
    // the old spelling (Wine does), so the entry goes through a name of its own.
    const std::wstring aside = source + L".case";
    if (!sys().MoveFileExW(source.c_str(), aside.c_str(), 0)) return lastError();
    if (sys().MoveFileExW(aside.c_str(), target.c_str(), 0)) return err::kSuccess;
    const ErrorCode code = lastError();
    sys().MoveFileExW(aside.c_str(), source.c_str(), 0);
    return code;
  }
  // Replacing is for files; the system refuses the flag for a folder.
  const DWORD attributes = sys().GetFileAttributesW(source.c_str());
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  return sys().MoveFileExW(source.c_str(), target.c_str(), folder ? 0 : MOVEFILE_REPLACE_EXISTING) ? err::kSuccess
                                                                                             : lastError();
}

ErrorCode readFile(const std::string& path, std::string& data) {
  Handle h(sys().CreateFileW(widePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.ok()) return lastError();
  data.clear();
  char buf[65536];
  DWORD n = 0;
  while (sys().ReadFile(h.h, buf, sizeof buf, &n, nullptr)) {
    if (n == 0) return err::kSuccess;
    data.append(buf, n);
  }
  return lastError();
}

ErrorCode writeFile(const std::string& path, const std::string& data, bool flush) {
  Handle h(sys().CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
  if (!h.ok()) return lastError();
  std::size_t done = 0;
  while (done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
    DWORD n = 0;
    if (!sys().WriteFile(h.h, data.data() + done, chunk, &n, nullptr)) return lastError();
    done += n;
  }
  if (flush && !sys().FlushFileBuffers(h.h)) return lastError();
  return err::kSuccess;
}

ErrorCode setWriteTime(const std::string& path, FileTime time) {
  Handle h(sys().CreateFileW(widePath(path).c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.ok()) return lastError();
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(time);
  ft.dwHighDateTime = static_cast<DWORD>(time >> 32);
  return sys().SetFileTime(h.h, nullptr, nullptr, &ft) ? err::kSuccess : lastError();
}

// A rename is kept in the file system's own journal; there is no folder to flush.
void syncFolder(const std::string&) {}

ErrorCode freeSpace(const std::string& path, std::uint64_t& freeBytes) {
  ULARGE_INTEGER available;
  if (!sys().GetDiskFreeSpaceExW((widePath(path) + L"\\").c_str(), &available, nullptr, nullptr)) return lastError();
  freeBytes = available.QuadPart;
  return err::kSuccess;
}

// A library of the simulated machine is never loaded: its registration entry would register the
// component on this computer, which the machine only simulates. The caller sees a library that
// cannot be loaded, as on Linux for a Windows library.
LibraryCallStatus callExport(const std::string&, const std::string&, std::int32_t&) {
  return LibraryCallStatus::LoadFailed;
}

bool cp932ToUtf16(const std::string& cp932, std::u16string& out) {
  std::wstring wide;
  if (!win32::wideExactly(cp932, wide)) return false;
  out.assign(wide.begin(), wide.end());
  return true;
}

bool utf16ToCp932(const std::u16string& text, std::string& out) {
  return win32::narrowExactly(std::wstring(text.begin(), text.end()), out);
}

}  // namespace plat::posix::host
