// The sanitized test programs' own address-sanitizer settings, read before ASAN_OPTIONS (which
// can still override them), so a test run by hand or from an editor gets them as well as one
// run by tools/test.sh.
//
// The runtime's record of a thread's dynamic thread-local blocks (the GL driver's, loaded at
// run time) guesses at an old dynamic linker's layout: a block that starts one allocator header
// into a page is taken to have that linker's header before it, and the leak checker then scans
// the wild range read from there and crashes ("Tracer caught signal 11"). Where the driver's
// blocks land depends on the test and on the number of rasteriser threads, so on two cores some
// tests failed this way every time. Without the record the checker still reaches what those
// blocks hold (tests/leak_check checks both).
//
// Weak, so a test program that turns the leak check off altogether with settings of its own
// (whole_program_leak_check.cpp) keeps those.
extern "C" __attribute__((weak)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
