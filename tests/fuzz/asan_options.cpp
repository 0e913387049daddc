// AddressSanitizer's defaults for the fuzz targets.
//
// Every input starts and ends a BDD package and a reader, so the memory the
// allocator frees is soon wanted again: handing it back to the system every
// few seconds (AddressSanitizer's default) made each input fault its pages
// in anew.
extern "C" const char* __asan_default_options() { return "allocator_release_to_os_interval_ms=-1"; }
