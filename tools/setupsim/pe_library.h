// What the 32-bit installer's LoadLibrary and GetProcAddress would make of a file, read from its
// bytes: the dry run cannot load a Windows library, so it reads the PE headers and export table.
#pragma once

#include <string>

namespace setupsim {

struct LibraryLook {
  enum Kind {
    NotPe,          // no MZ header with a PE header behind it: LoadLibrary refuses it
    OtherMachine,   // a PE image for another processor (an x64 DLL): the i686 program cannot load it
    Damaged,        // PE headers that do not hold together: LoadLibrary refuses it
    Loadable,       // an i386 PE image whose exports were read
  } kind = NotPe;
  bool hasRegister = false;    // exports DllRegisterServer
  bool hasUnregister = false;  // exports DllUnregisterServer
  unsigned machine = 0;        // the header's machine field when there is one
};

// Reads the file's bytes as the Windows loader of an i686 program would see them.
LibraryLook LookAtLibrary(const std::string& bytes);

}  // namespace setupsim
