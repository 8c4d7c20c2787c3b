// The host calls on Linux and other POSIX systems.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "platform/sys/posix/host_system.h"
#include "platform/sys/posix/posix_services.h"

namespace plat::posix {
namespace {

// errno of a failed host call -> the system's error code.
ErrorCode fromErrno(int error) {
  // Only the errno values a file call is expected to give are mapped. EISDIR counts as access
  // denied, as when a folder is opened as a file. Every value not listed falls to the device error
  // below.
  switch (error) {
    case ENOENT: return err::kFileNotFound;
    case ENOTDIR: return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return err::kAccessDenied;
    case EEXIST: return err::kAlreadyExists;
    case ENOTEMPTY: return err::kDirNotEmpty;
    case ENOSPC:
    case EDQUOT: return err::kDiskFull;
    case EROFS: return err::kWriteProtect;
    case EBUSY:
    case ETXTBSY: return err::kSharingViolation;
    case ENAMETOOLONG: return 206;  // the file name is too long
    case ENOMEM: return err::kNotEnoughMemory;
    default: return 31;  // a device attached to the system is not functioning
  }
}

}  // namespace

namespace host {

Status status(const std::string& path) {
  Status out;
  struct stat st;
  // lstat looks at the name itself, so a link whose target is gone still reports exists. If the
  // follow-up stat then fails, the result keeps isDir false, size 0 and lastWrite 0.
  if (::lstat(path.c_str(), &st) != 0) return out;
  out.exists = true;
  // For a link, st is filled again from the target, so the kind, size and time describe what the
  // link points at.
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return out;
  out.isDir = S_ISDIR(st.st_mode);
  out.size = static_cast<std::uint64_t>(st.st_size);
  out.lastWrite = toFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return out;
}

Identity identity(const std::string& path) {
  Identity id;
  struct stat st;
  // stat follows links, so a link and its target give the same identity, and a dangling link reads
  // as not present.
  if (::stat(path.c_str(), &st) != 0) return id;
  id.present = true;
  id.isDir = S_ISDIR(st.st_mode);
  // Device and inode tell entries apart. The change time in parts[3] moves on a rename, a chmod or
  // a link count change even when the content time stays. Size and link count catch the rest.
  id.parts[0] = static_cast<std::uint64_t>(st.st_dev);
  id.parts[1] = static_cast<std::uint64_t>(st.st_ino);
  id.parts[2] = static_cast<std::uint64_t>(toFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
  id.parts[3] = static_cast<std::uint64_t>(toFileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec));
  id.parts[4] = static_cast<std::uint64_t>(st.st_size);
  id.parts[5] = static_cast<std::uint64_t>(st.st_nlink);
  return id;
}

std::vector<std::string> listFolder(const std::string& folder) {
  std::vector<std::string> out;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return out;
  // A read error inside readdir ends the loop the same way as the end of the folder, so a partly
  // read folder returns only what was seen.
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") out.push_back(std::move(name));
  }
  ::closedir(d);
  return out;
}

ErrorCode makeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0 ? err::kSuccess : fromErrno(errno);
}

ErrorCode removeFolder(const std::string& path) {
  return ::rmdir(path.c_str()) == 0 ? err::kSuccess : fromErrno(errno);
}

ErrorCode removeFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? err::kSuccess : fromErrno(errno);
}

ErrorCode replace(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? err::kSuccess : fromErrno(errno);
}

ErrorCode readFile(const std::string& path, std::string& data) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return fromErrno(errno);
  data.clear();
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) data.append(buf, static_cast<std::size_t>(n));
  // n is 0 at the end of the file and negative only on a read error. Bytes already appended to
  // data stay there either way.
  ErrorCode code = n < 0 ? fromErrno(errno) : err::kSuccess;
  ::close(fd);
  return code;
}

ErrorCode writeFile(const std::string& path, const std::string& data, bool flush) {
  // The 0644 mode applies only when the file is created. An existing file keeps its mode and is
  // cut to zero length.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return fromErrno(errno);
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      // A write interrupted by a signal is retried from the same offset. A partial write advances
      // done, and the loop sends the rest.
      if (errno == EINTR) continue;
      ErrorCode code = fromErrno(errno);
      ::close(fd);
      return code;
    }
    done += static_cast<std::size_t>(n);
  }
  // fsync runs only when flush is asked. A close failure is reported only if nothing failed
  // before, so the first error is the one returned.
  ErrorCode code = !flush || ::fsync(fd) == 0 ? err::kSuccess : fromErrno(errno);
  if (::close(fd) != 0 && code == err::kSuccess) code = fromErrno(errno);
  return code;
}

ErrorCode setWriteTime(const std::string& path, FileTime time) {
  std::int64_t sec, nsec;
  fromFileTime(time, sec, nsec);
  struct timespec times[2];
  // times[0] is the access time, which UTIME_OMIT leaves untouched. times[1] is the modification
  // time. A flags value of 0 follows a link to its target.
  times[0].tv_nsec = UTIME_OMIT;
  times[0].tv_sec = 0;
  times[1].tv_sec = static_cast<time_t>(sec);
  times[1].tv_nsec = static_cast<long>(nsec);
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 ? err::kSuccess : fromErrno(errno);
}

void syncFolder(const std::string& folder) {
  // O_DIRECTORY makes the open fail on anything but a folder. Every failure here is ignored,
  // because the rename it follows has already happened.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

ErrorCode freeSpace(const std::string& path, std::uint64_t& freeBytes) {
  struct statvfs vfs;
  if (::statvfs(path.c_str(), &vfs) != 0) return fromErrno(errno);
  // f_bavail counts the blocks an unprivileged process may use, in units of f_frsize. For example,
  // 1000 blocks of 4096 bytes give 4096000.
  freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return err::kSuccess;
}

// ELF shared objects named *.DLL stand in for libraries.
LibraryCallStatus callExport(const std::string& libraryPath, const std::string& exportName, std::int32_t& result) {
  // RTLD_NOW resolves all the library's symbols at load, so a missing dependency fails here as
  // LoadFailed rather than during the call. RTLD_LOCAL keeps its symbols from resolving later
  // loads.
  void* handle = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return LibraryCallStatus::LoadFailed;
  void* symbol = ::dlsym(handle, exportName.c_str());
  if (!symbol) {
    ::dlclose(handle);
    return LibraryCallStatus::ExportMissing;
  }
  using Export = std::int32_t (*)();
  // The handle is closed right after the one call, so each call loads the library again.
  result = reinterpret_cast<Export>(symbol)();
  ::dlclose(handle);
  return LibraryCallStatus::Called;
}

namespace {

// One converter per direction, opened once per thread.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open signals failure with (iconv_t)-1. Because the converters are thread_local, this
    // throw escapes from the first conversion call made in a thread.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  // Converts all of in; false when any byte does not convert.
  bool convert(const std::string& in, std::string& out) {
    // The all-null call resets any shift state left by an earlier, possibly failed, conversion on
    // this thread's converter.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    // iconv takes a non-const input pointer, so the conversion works on a copy of the input.
    std::string src = in;
    char* inPtr = src.data();
    std::size_t inLeft = src.size();
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      // E2BIG only means the 256-byte buffer filled. What was written is already appended, and the
      // loop goes on from where iconv stopped. Any other error, such as an invalid or incomplete
      // sequence, fails the whole conversion.
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
      // A non-negative result counts the characters that were converted irreversibly, and any such
      // count also fails.
      if (r != static_cast<std::size_t>(-1) && r > 0) return false;  // irreversible substitution
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

bool cp932ToUtf16(const std::string& cp932, std::u16string& out) {
  // The converter is built on a thread's first call and kept for that thread, so no two threads
  // use one converter.
  thread_local Converter c("UTF-16LE", "CP932");
  std::string bytes;
  if (!c.convert(cp932, bytes)) return false;
  out.clear();
  // Bytes are paired low byte first. For example, 0x42 then 0x30 becomes U+3042.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return true;
}

bool utf16ToCp932(const std::u16string& text, std::string& out) {
  thread_local Converter c("CP932", "UTF-16LE");
  std::string bytes;
  for (char16_t ch : text) {
    // Each unit is split low byte then high byte, to match the UTF-16LE input the converter was
    // opened for.
    bytes += static_cast<char>(ch & 0xFF);
    bytes += static_cast<char>(ch >> 8);
  }
  return c.convert(bytes, out);
}

}  // namespace host
}  // namespace plat::posix
