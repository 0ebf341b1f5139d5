/*
 * Holds the process-wide settings and fills them from the ini file line by line, so a later valid
 * line for a key replaces an earlier one.
 */
#include "releases/r200/config.h"

#include "platform/output.h"

namespace vesk::r200 {
namespace {
const std::string unset_path(38, ' ');
}

int hash_size = 64;
std::string egbb_path(38, ' ');
std::string book_path(38, ' ');

void set_ini_defaults() { hash_size = 64; }

void reset_ini_settings() {
  hash_size = 64;
  egbb_path = unset_path;
  book_path = unset_path;
}

bool read_ini() {
  // Runs before the file is opened, so hash_size returns to 64 even when the read fails.
  set_ini_defaults();
  return core::read_ini_lines("Vesk200.ini", [](std::string_view line) {
    if (core::ini_key_is(line, "hash_size")) {
      long long v = core::ini_number(line);
      // Out-of-range values are ignored, not clamped: 1024 leaves hash_size at 64 unless an
      // earlier line changed it.
      if (v >= 8 && v <= 512) hash_size = static_cast<int>(v);
    } else if (core::ini_key_is(line, "egbb_path")) {
      std::string word = core::ini_word(line);
      if (word.empty()) return;
      egbb_path = word;
      platform::out_printf("egbb: %s\n", egbb_path.c_str());
    } else if (core::ini_key_is(line, "book_path")) {
      std::string word = core::ini_word(line);
      if (word.empty()) return;
      book_path = word;
      platform::out_printf("opening database: %s\n", book_path.c_str());
    }
  });
}

}  // namespace vesk::r200
