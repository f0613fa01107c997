// Lets allocations the address-space limit refuses fail instead of ending the process: for
// binaries whose tests limit their address space.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
