// The process-wide state of release 1.77: its tables, bitbases, shell and
// think state (program start: no tables, nothing loaded).
#include "releases/r177/egbb.h"
#include "releases/r177/hash_table.h"
#include "releases/r177/binding.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;
using namespace vesk::r161_177;

hash_table hash_tables;
core::egbb_state egbb;
shell_state session;
think_state search_vars;

}  // namespace vesk::r177
