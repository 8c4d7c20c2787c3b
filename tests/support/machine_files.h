// Laying files out on a machine through its services, for fixtures that prepare what a test
// starts from (the real system under Wine or a POSIX machine alike).
#pragma once

#include <string>
#include <vector>

#include "platform/sys/services.h"

namespace testsupport {

// Makes every missing level of a folder (a Windows path, with or without a final "\"). Steps a
// character at a time, so a trail byte that reads "\" (as in ソ) splits nothing.
plat::ErrorCode MakeFolders(plat::FileSystem& files, const std::string& folder);

// Writes a file whole, making its folder first.
plat::ErrorCode PutFile(plat::FileSystem& files, const std::string& path, const std::string& bytes);

// What a search pattern finds, without "." and "..".
std::vector<plat::DirEntry> FoundEntries(plat::FileSystem& files, const std::string& pattern);

}  // namespace testsupport
