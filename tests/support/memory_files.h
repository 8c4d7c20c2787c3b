// A file system in memory for tests that need no machine: whole files with their write times,
// read-only files, a count of reads per file, and writes that can be made to fail.
// Paths are compared as written (tests use one spelling per file); there are no folders.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/services.h"

namespace testsupport {

class MemoryFiles : public plat::FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, plat::FileTime> times;  // last write of each file
  std::set<std::string> readOnly;
  std::map<std::string, int> reads;
  plat::FileTime clock = 1000;
  plat::ErrorCode failWrites = plat::err::kSuccess;  // when set, every write fails with it

  // Changes a file the way another program would: new data and a new write time.
  void put(const std::string& path, const std::string& data);
  // The file's data, or "<missing>".
  std::string get(const std::string& path) const;
  int totalReads() const;

  plat::ErrorCode readFile(const std::string& path, std::string& data) override;
  plat::ErrorCode writeFile(const std::string& path, const std::string& data) override;
  plat::ErrorCode stamp(const std::string& path, plat::FileStamp& out) override;
  plat::ErrorCode getAttributes(const std::string& path, std::uint32_t& attributes) override;
  plat::ErrorCode deleteFile(const std::string& path) override;
  plat::ErrorCode setLastWriteTime(const std::string& path, plat::FileTime time) override;

  // Folders, copies, moves, the shell and LZ are not played.
  plat::ErrorCode findFiles(const std::string&, std::vector<plat::DirEntry>&) override { return plat::err::kFileNotFound; }
  plat::ErrorCode setAttributes(const std::string&, std::uint32_t) override { return plat::err::kAccessDenied; }
  plat::ErrorCode createDirectory(const std::string&) override { return plat::err::kAccessDenied; }
  plat::ErrorCode removeDirectory(const std::string&) override { return plat::err::kAccessDenied; }
  plat::ErrorCode copyFile(const std::string&, const std::string&, bool) override { return plat::err::kAccessDenied; }
  plat::ErrorCode moveFile(const std::string&, const std::string&) override { return plat::err::kAccessDenied; }
  plat::ErrorCode freeSpaceExtended(const std::string&, std::uint64_t&) override { return plat::err::kProcNotFound; }
  plat::ErrorCode freeSpaceClusters(const std::string&, std::uint64_t&) override { return plat::err::kInvalidDrive; }
  std::string currentDirectory() override { return "C:\\"; }
  plat::ErrorCode shellDelete(const std::string&) override { return plat::err::kAccessDenied; }
  plat::ErrorCode lzExpand(const std::string&, const std::string&) override { return plat::err::kAccessDenied; }
  plat::ErrorCode lzExpandedName(const std::string&, std::string&) override { return plat::err::kAccessDenied; }
  plat::ErrorCode deleteStream(const std::string&, const std::string&) override { return plat::err::kAccessDenied; }
};

}  // namespace testsupport
