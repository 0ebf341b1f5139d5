// A stand-in for the bitbase library egbbdll.dll, loaded by the bitbase
// tests.  It records how it was called and answers what the test sets.
// Built twice: once whole, once (STUB_EGBB_WITHOUT_PROBE) without its probe
// entry point.  The test binary picks every tests/*.cpp up as well; there
// the file is empty (STUB_EGBB_BUILD is set only for the libraries).
#ifdef STUB_EGBB_BUILD
#include <cstring>

namespace {
char g_directory[512];
int g_cache_bytes = -1;
int g_load_option = -1;
int g_load_calls = 0;
int g_probe_args[9];
int g_probe_calls = 0;
int g_answer = 99999;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void load_egbb_5men(char* directory, int cache_bytes,
                                                            int load_option) {
  std::strncpy(g_directory, directory ? directory : "", sizeof g_directory - 1);
  g_directory[sizeof g_directory - 1] = '\0';
  g_cache_bytes = cache_bytes;
  g_load_option = load_option;
  ++g_load_calls;
}

#ifndef STUB_EGBB_WITHOUT_PROBE
__attribute__((visibility("default"))) int probe_egbb_5men(int side, int white_king, int black_king,
                                                           int piece1, int square1, int piece2,
                                                           int square2, int piece3, int square3) {
  const int args[9] = {side, white_king, black_king, piece1, square1,
                       piece2, square2, piece3, square3};
  std::memcpy(g_probe_args, args, sizeof args);
  ++g_probe_calls;
  return g_answer;
}
#endif

// Test hooks.
__attribute__((visibility("default"))) const char* stub_directory() { return g_directory; }
__attribute__((visibility("default"))) int stub_cache_bytes() { return g_cache_bytes; }
__attribute__((visibility("default"))) int stub_load_option() { return g_load_option; }
__attribute__((visibility("default"))) int stub_load_calls() { return g_load_calls; }
__attribute__((visibility("default"))) int stub_probe_calls() { return g_probe_calls; }
__attribute__((visibility("default"))) const int* stub_probe_args() { return g_probe_args; }
__attribute__((visibility("default"))) void stub_set_answer(int answer) { g_answer = answer; }

}  // extern "C"

#endif  // STUB_EGBB_BUILD
