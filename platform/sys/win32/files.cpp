// File and folder services over the wide file functions; LZ (SZDD) expansion by our own decoder.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "platform/sys/szdd.h"
#include "platform/sys/win32/syscalls.h"
#include "platform/sys/win32/win32_services.h"
#include "platform/sys/win32/win32_util.h"

namespace plat {

using win32::fromFiletime;
using win32::Handle;
using win32::lastError;
using win32::narrow;
using win32::sys;
using win32::wide;

namespace {

// Read-only files refuse to be replaced, as on Windows (Wine lets CREATE_ALWAYS and CopyFile
// overwrite them).
bool isReadOnlyFile(const std::wstring& path) {
  DWORD a = sys().GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_READONLY);
}

// The shell deletes read-only files without asking when told not to confirm; Wine's shell refuses
// them instead. Clearing the flag on what the pattern names, and below it, gives the same result.
void clearReadOnly(const std::wstring& pattern, bool recurse) {
  size_t slash = pattern.find_last_of(L"\\/");
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : pattern.substr(0, slash + 1);
  WIN32_FIND_DATAW fd;
  HANDLE h = sys().FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    std::wstring full = folder + name;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
      sys().SetFileAttributesW(full.c_str(), fd.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if (recurse && (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) clearReadOnly(full + L"\\*", true);
  } while (sys().FindNextFileW(h, &fd));
  sys().FindClose(h);
}

constexpr ErrorCode kCancelled = 1223;  // ERROR_CANCELLED

// The shell's file operation answers with codes of its own (the DE_ values, some of which collide
// with system codes) and with system codes; callers turn the result into a system message, so the
// shell's own codes become the system codes that say the same.
ErrorCode fromShellOperation(int rc, DWORD lastError) {
  switch (rc) {
    case 0x74:                                  // DE_ROOTDIR
    case 0x78: return err::kAccessDenied;       // DE_ACCESSDENIEDSRC
    case 0x75: return kCancelled;               // DE_OPCANCELLED
    case 0x79:                                  // DE_PATHTOODEEP
    case 0x81: return 206;                      // DE_FILENAMETOOLONG: ERROR_FILENAME_EXCED_RANGE
    case 0x7C: return err::kFileNotFound;       // DE_INVALIDFILES
    case 0x86:                                  // DE_SRC_IS_CDROM
    case 0x87: return err::kWriteProtect;       // DE_SRC_IS_DVD
    case 0x402:                                 // an unknown error on the source
    case 0xB7:                                  // DE_ERROR_MAX
    case 0x10000:                               // ERRORONDEST
      return lastError ? static_cast<ErrorCode>(lastError) : err::kAccessDenied;
    default: return static_cast<ErrorCode>(rc);
  }
}

}  // namespace

ErrorCode Win32FileSystem::findFiles(const std::string& pattern, std::vector<DirEntry>& out) {
  out.clear();
  WIN32_FIND_DATAW fd;
  HANDLE h = sys().FindFirstFileW(wide(pattern).c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return lastError();
  do {
    DirEntry e;
    // A name that code page 932 cannot spell is given by its short name, which it can.
    if (!win32::narrowExactly(fd.cFileName, e.name) && fd.cAlternateFileName[0])
      e.name = narrow(fd.cAlternateFileName);
    e.attributes = fd.dwFileAttributes;
    e.size = (static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    e.lastWrite = fromFiletime(fd.ftLastWriteTime);
    out.push_back(std::move(e));
  } while (sys().FindNextFileW(h, &fd));
  DWORD end = GetLastError();
  sys().FindClose(h);
  return end == ERROR_NO_MORE_FILES ? err::kSuccess : static_cast<ErrorCode>(end);
}

ErrorCode Win32FileSystem::getAttributes(const std::string& path, std::uint32_t& attributes) {
  DWORD a = sys().GetFileAttributesW(wide(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return lastError();
  attributes = a;
  return err::kSuccess;
}

ErrorCode Win32FileSystem::setAttributes(const std::string& path, std::uint32_t attributes) {
  return sys().SetFileAttributesW(wide(path).c_str(), attributes) ? err::kSuccess : lastError();
}

ErrorCode Win32FileSystem::createDirectory(const std::string& path) {
  return sys().CreateDirectoryW(wide(path).c_str(), nullptr) ? err::kSuccess : lastError();
}

ErrorCode Win32FileSystem::removeDirectory(const std::string& path) {
  return sys().RemoveDirectoryW(wide(path).c_str()) ? err::kSuccess : lastError();
}

ErrorCode Win32FileSystem::deleteFile(const std::string& path) {
  return sys().DeleteFileW(wide(path).c_str()) ? err::kSuccess : lastError();
}

ErrorCode Win32FileSystem::copyFile(const std::string& source, const std::string& target, bool failIfExists) {
  if (!failIfExists && isReadOnlyFile(wide(target))) return err::kAccessDenied;
  return sys().CopyFileW(wide(source).c_str(), wide(target).c_str(), failIfExists ? TRUE : FALSE) ? err::kSuccess
                                                                                            : lastError();
}

ErrorCode Win32FileSystem::moveFile(const std::string& source, const std::string& target) {
  return sys().MoveFileW(wide(source).c_str(), wide(target).c_str()) ? err::kSuccess : lastError();
}

ErrorCode Win32FileSystem::readFile(const std::string& path, std::string& data) {
  Handle f(sys().CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.ok()) return lastError();
  LARGE_INTEGER size;
  if (!sys().GetFileSizeEx(f.h, &size)) return lastError();
  if (static_cast<unsigned long long>(size.QuadPart) > data.max_size()) return err::kNotEnoughMemory;
  std::string buf(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < buf.size()) {
    DWORD want = static_cast<DWORD>(std::min<size_t>(buf.size() - done, 1u << 30));
    DWORD got = 0;
    if (!sys().ReadFile(f.h, &buf[done], want, &got, nullptr)) return lastError();
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  buf.resize(done);
  data.swap(buf);
  return err::kSuccess;
}

namespace {

// The whole of data into a new file at path, flushed to the disk.
ErrorCode writeNewFile(const std::wstring& path, const std::string& data) {
  Handle f(sys().CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.ok()) return lastError();
  size_t done = 0;
  while (done < data.size()) {
    DWORD want = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
    DWORD put = 0;
    if (!sys().WriteFile(f.h, data.data() + done, want, &put, nullptr)) return lastError();
    done += put;
  }
  return sys().FlushFileBuffers(f.h) ? err::kSuccess : lastError();
}

}  // namespace

ErrorCode Win32FileSystem::writeFile(const std::string& path, const std::string& data) {
  const std::wstring target = wide(path);
  const DWORD old = sys().GetFileAttributesW(target.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) return err::kAccessDenied;
  // The new bytes go beside the file and replace it in one step once they are on the disk: a
  // stop at any moment leaves the old file or the new one, never a part of either.
  const std::wstring temp = target + wide(kReplaceSuffix);
  sys().SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);  // a left-over of an earlier stop
  ErrorCode code = writeNewFile(temp, data);
  if (code == err::kSuccess &&
      !sys().MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    code = lastError();
  if (code != err::kSuccess) {
    sys().DeleteFileW(temp.c_str());
    return code;
  }
  if (exists) {
    const DWORD kept = (old & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)) | FILE_ATTRIBUTE_ARCHIVE;
    sys().SetFileAttributesW(target.c_str(), kept);
  }
  return err::kSuccess;
}

ErrorCode Win32FileSystem::canonicalPath(const std::string& path, std::string& out) {
  const std::wstring given = wide(path);
  DWORD n = sys().GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (n == 0) return lastError();
  std::wstring full(n, L'\0');
  n = sys().GetFullPathNameW(given.c_str(), n, &full[0], nullptr);
  if (n == 0) return lastError();
  full.resize(n);
  // Long names for the longest part that exists; the missing rest stays as given.
  std::wstring head = full, tail;
  for (;;) {
    DWORD m = sys().GetLongPathNameW(head.c_str(), nullptr, 0);
    if (m != 0) {
      std::wstring longer(m, L'\0');
      m = sys().GetLongPathNameW(head.c_str(), &longer[0], m);
      if (m != 0) {
        longer.resize(m);
        head = longer;
        break;
      }
    }
    const size_t end = head.size() > 1 && head.back() == L'\\' ? head.size() - 2 : head.size() - 1;
    const size_t cut = head.find_last_of(L'\\', end);
    if (cut == std::wstring::npos || cut < 3) break;
    tail = head.substr(cut) + tail;
    head.resize(cut);
  }
  out = narrow(head + tail);
  return err::kSuccess;
}

ErrorCode Win32FileSystem::stamp(const std::string& path, FileStamp& out) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!sys().GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &d)) return lastError();
  if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return err::kAccessDenied;  // what opening it would say
  out.size = (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  out.lastWrite = fromFiletime(d.ftLastWriteTime);
  return err::kSuccess;
}

ErrorCode Win32FileSystem::setLastWriteTime(const std::string& path, FileTime time) {
  Handle f(sys().CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!f.ok()) return lastError();
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(time & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(time >> 32);
  return sys().SetFileTime(f.h, nullptr, nullptr, &ft) ? err::kSuccess : lastError();
}

ErrorCode Win32FileSystem::freeSpaceExtended(const std::string& rootPath, std::uint64_t& freeBytes) {
  // Looked up at run time (the first 32-bit systems lack it): a missing one fails with ERROR_PROC_NOT_FOUND.
  ULARGE_INTEGER caller, total, free;
  if (!sys().GetDiskFreeSpaceExW(wide(rootPath).c_str(), &caller, &total, &free)) return lastError();
  freeBytes = caller.QuadPart;
  return err::kSuccess;
}

ErrorCode Win32FileSystem::freeSpaceClusters(const std::string& rootPath, std::uint64_t& freeBytes) {
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
  if (!sys().GetDiskFreeSpaceW(wide(rootPath).c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
    return lastError();
  freeBytes = static_cast<std::uint64_t>(sectorsPerCluster) * bytesPerSector * freeClusters;
  return err::kSuccess;
}

std::string Win32FileSystem::currentDirectory() {
  DWORD n = sys().GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return std::string();
  std::wstring buf(n, L'\0');
  n = sys().GetCurrentDirectoryW(n, &buf[0]);
  buf.resize(n);
  return win32::narrowPath(buf);
}

ErrorCode Win32FileSystem::setCurrentDirectory(const std::string& path) {
  if (sys().SetCurrentDirectoryW(wide(path).c_str())) return err::kSuccess;
  ErrorCode code = lastError();
  // A missing last folder reads "file not found" from the system; callers ask for a folder.
  return code == err::kFileNotFound ? err::kPathNotFound : code;
}

ErrorCode Win32FileSystem::shellDelete(const std::string& pathOrPattern) {
  std::wstring from = wide(pathOrPattern);
  clearReadOnly(from, true);
  from.push_back(L'\0');  // the list ends with an empty name
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;  // 0x0414
  SetLastError(0);
  int rc = sys().SHFileOperationW(&op);
  if (rc == 0) return op.fAnyOperationsAborted ? kCancelled : err::kSuccess;
  return fromShellOperation(rc, GetLastError());
}

// The system's LZ library opens files with OpenFile, whose path buffer holds 128 bytes: a medium
// in a deep folder, or a long user name in the temporary folder, made it fail. The files are read
// and written with the wide functions here instead, and decoded by the same code as everywhere.
ErrorCode Win32FileSystem::lzExpand(const std::string& source, const std::string& target) {
  std::string bytes;
  if (ErrorCode code = readFile(source, bytes)) return code;
  SzddHeader header;
  std::string expanded;
  if (ErrorCode code = decodeSzdd(bytes, header, &expanded)) return code;
  return writeFile(target, header.compressed ? expanded : bytes);
}

ErrorCode Win32FileSystem::lzExpandedName(const std::string& source, std::string& name) {
  // Only the header is needed: its first 14 bytes.
  Handle file(sys().CreateFileW(wide(source).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return lastError();
  char head[14] = {};
  DWORD got = 0;
  if (!sys().ReadFile(file.h, head, sizeof head, &got, nullptr)) return lastError();
  SzddHeader header;
  name = source;
  if (decodeSzdd(std::string(head, got), header, nullptr) == err::kSuccess && header.compressed)
    name = szddExpandedName(source, header.missingChar);
  return err::kSuccess;
}

ErrorCode Win32FileSystem::deleteStream(const std::string& path, const std::string& stream) {
  if (sys().DeleteFileW(wide(path + ":" + stream).c_str())) return err::kSuccess;
  ErrorCode code = lastError();
  // No such stream, or a file system without streams (FAT): nothing to remove.
  return code == err::kFileNotFound || code == err::kInvalidName ? err::kSuccess : code;
}

}  // namespace plat
