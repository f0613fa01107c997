// Mesa unloads its driver at eglTerminate, and with it the static pointers that still reach
// the driver's one-time allocations, which LeakSanitizer then reports as leaks at exit. The
// test process keeps the driver mapped for its whole life so that they stay reachable.

#include <dlfcn.h>

namespace {

__attribute__((constructor)) void KeepMesaDriverLoaded() {
#ifdef BRIVANTA_MESA_DRIVER
  dlopen(BRIVANTA_MESA_DRIVER, RTLD_NOW | RTLD_NODELETE);
#endif
}

}  // namespace
