// Linked into every test binary: sanitizer settings that cannot travel through ctest's
// environment.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1";
}
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
