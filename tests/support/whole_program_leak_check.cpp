// These tests bring up the whole program: display, GL driver and the driver's threads. At
// exit the leak checker cannot name the driver's buffers once SDL has unloaded it, and its
// thread tracer has crashed now and then while the driver's threads ran. Leaks in our own
// layers are checked by their unit tests, as for the whole-program runs of the capture tests.
// The sanitizer runtime reads these defaults before main; ASAN_OPTIONS still overrides them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
