// Prints the application manifest of a program (RT_MANIFEST resource 1) as its bytes, read with
// the system's resource functions, as Windows reads it before the program starts.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: manifest_dump PROGRAM.EXE\n");
    return 2;
  }
  HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::fprintf(stderr, "cannot load: %lu\n", GetLastError());
    return 1;
  }
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  if (!found) {
    std::fprintf(stderr, "no manifest resource 1\n");
    return 1;
  }
  const DWORD size = SizeofResource(module, found);
  const void* data = LockResource(LoadResource(module, found));
  if (!data || size == 0) return 1;
  std::fwrite(data, 1, size, stdout);
  std::fflush(stdout);
  return 0;
}
