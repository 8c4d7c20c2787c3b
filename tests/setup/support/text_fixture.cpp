// PlatformServices for each platform.
#include "text_fixture.h"

#if defined(_WIN32)
#include "platform/sys/win32/win32_services.h"
#else
#include "tests/support/scratch_machine.h"
#endif

namespace setup::testing {

#if defined(_WIN32)

plat::Services& PlatformServices() {
  static plat::Services services = plat::hostServices().services();
  return services;
}

#else

// The machine lives, and its folder stays, until the test program ends.
plat::Services& PlatformServices() {
  static testsupport::ScratchMachine machine;
  return machine.services();
}

#endif

}  // namespace setup::testing
