/* A self-registering component for the install tests: with KUMO_SELF_REGISTER it exports
   DllRegisterServer and DllUnregisterServer (both succeed and change nothing), without it only a
   function of its own, as a plain library that must not be flagged /R. */
#define KUMO_EXPORT __declspec(dllexport)

KUMO_EXPORT int __stdcall KumoVersion(void) { return 1; }

#ifdef KUMO_SELF_REGISTER
KUMO_EXPORT long __stdcall DllRegisterServer(void) { return 0; }
KUMO_EXPORT long __stdcall DllUnregisterServer(void) { return 0; }
#endif
