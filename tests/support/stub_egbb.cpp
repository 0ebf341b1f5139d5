// A stand-in for the bitbase library egbbdll.dll, loaded by the bitbase
// tests, with both interfaces (load_egbb_5men / probe_egbb_5men and
// load_egbb / probe_egbb).  It records how it was called and answers what
// the test sets.  Built twice: once whole, once (STUB_EGBB_WITHOUT_PROBE)
// without its probe entry points.  The test binary picks every tests/*.cpp up as well; there
// the file is empty (STUB_EGBB_BUILD is set only for the libraries).
#ifdef STUB_EGBB_BUILD
#include <cstring>

namespace {
char g_directory[512];
int g_cache_bytes = -1;
int g_load_option = -1;
int g_load_calls = 0;
const char* g_last_load = "";
int g_probe_args[9];
int g_probe_arity = 0;
int g_probe_calls = 0;
int g_answer = 99999;

void record_load(const char* entry, const char* directory, int cache_bytes, int load_option) {
  std::strncpy(g_directory, directory ? directory : "", sizeof g_directory - 1);
  g_directory[sizeof g_directory - 1] = '\0';
  g_cache_bytes = cache_bytes;
  g_load_option = load_option;
  g_last_load = entry;
  ++g_load_calls;
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void load_egbb_5men(char* directory, int cache_bytes,
                                                            int load_option) {
  record_load("load_egbb_5men", directory, cache_bytes, load_option);
}

// The two-piece interface has no cache size and no load option: -1 for both.
__attribute__((visibility("default"))) void load_egbb(char* directory) {
  record_load("load_egbb", directory, -1, -1);
}

#ifndef STUB_EGBB_WITHOUT_PROBE
__attribute__((visibility("default"))) int probe_egbb_5men(int side, int white_king, int black_king,
                                                           int piece1, int square1, int piece2,
                                                           int square2, int piece3, int square3) {
  const int args[9] = {side, white_king, black_king, piece1, square1,
                       piece2, square2, piece3, square3};
  std::memcpy(g_probe_args, args, sizeof args);
  g_probe_arity = 9;
  ++g_probe_calls;
  return g_answer;
}

__attribute__((visibility("default"))) int probe_egbb(int side, int white_king, int black_king,
                                                      int piece1, int square1, int piece2,
                                                      int square2) {
  const int args[9] = {side, white_king, black_king, piece1, square1, piece2, square2, -1, -1};
  std::memcpy(g_probe_args, args, sizeof args);
  g_probe_arity = 7;
  ++g_probe_calls;
  return g_answer;
}
#endif

// Test hooks.
__attribute__((visibility("default"))) const char* stub_directory() { return g_directory; }
__attribute__((visibility("default"))) int stub_cache_bytes() { return g_cache_bytes; }
__attribute__((visibility("default"))) int stub_load_option() { return g_load_option; }
__attribute__((visibility("default"))) int stub_load_calls() { return g_load_calls; }
// The load entry point called last: "load_egbb_5men" or "load_egbb".
__attribute__((visibility("default"))) const char* stub_last_load() { return g_last_load; }
__attribute__((visibility("default"))) int stub_probe_calls() { return g_probe_calls; }
// The arguments of the last probe (the two-piece probe leaves -1 in the
// last two) and their number, 9 or 7.
__attribute__((visibility("default"))) const int* stub_probe_args() { return g_probe_args; }
__attribute__((visibility("default"))) int stub_probe_arity() { return g_probe_arity; }
__attribute__((visibility("default"))) void stub_set_answer(int answer) { g_answer = answer; }

}  // extern "C"

#endif  // STUB_EGBB_BUILD
