// Up to GCC 13 the sanitizer runtime's __tls_get_addr interceptor can take a
// dynamic TLS block for an old-glibc one when the allocator happens to place
// it at a certain page offset, and LeakSanitizer's tracer then crashes at
// exit after every test has passed. Whether it strikes depends only on the
// heap layout (here: large pictures read as PNG and then as JPEG), so these
// tests switch the interceptor off.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
