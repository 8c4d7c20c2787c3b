// What the Windows benchmark drivers share: a millisecond clock and the way they give up.
#pragma once

#include <windows.h>

#include <cstdio>

namespace bench {

inline double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The caller reads "error ..." and stops the run.
[[noreturn]] inline void Fail(const char* what) {
  std::printf("error %s\n", what);
  std::fflush(stdout);
  ExitProcess(1);
}

}  // namespace bench
