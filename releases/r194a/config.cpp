/*
 * Fills two process-wide settings from Vesk194.ini; each read first returns hash_size to 64,
 * whereas egbb_path keeps its last value unless a line names another.
 */
#include "releases/r194a/config.h"

#include "core/ini_lines.h"
#include "platform/output.h"

namespace vesk::r194a {


int hash_size = 64;
std::string egbb_path(38, ' ');

void set_ini_defaults() { hash_size = 64; }

void reset_ini_settings() {
  hash_size = 64;
  egbb_path = std::string(38, ' ');
}

bool read_ini() {
  set_ini_defaults();
  return core::read_ini_lines("Vesk194.ini", [](std::string_view line) {
    if (core::ini_key_is(line, "hash_size")) {
      const long long v = core::ini_number(line);
      // Values out of range are ignored, not clamped: 1024 leaves the size as it was.
      if (v >= 8 && v <= 512) hash_size = static_cast<int>(v);
    } else if (core::ini_key_is(line, "egbb_path")) {
      const std::string word = core::ini_word(line);
      if (word.empty()) return;
      egbb_path = word;
      platform::out_printf("egbb path: %s\n", egbb_path.c_str());
    }
  });
}

}  // namespace vesk::r194a
