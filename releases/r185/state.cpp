// The process-wide state of release 1.85: its tables, bitbases, shell and
// think state (program start: no tables, nothing loaded).
#include "releases/r185/egbb.h"
#include "releases/r161_185/hash_table.h"
#include "releases/r185/binding.h"

namespace vesk::r185 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;

hash_table hash_tables;
core::egbb_state egbb;
shell_state session;
think_state search_vars;

}  // namespace vesk::r185
