/*
 * Owns the process-wide tables; resizing and resetting act on the object eval_pawns uses.
 */
#include "releases/r177/hash_table.h"

namespace vesk::r177 {

hash_table hash_tables;

bool set_hash_size(long long megabytes) { return hash_tables.set_hash_size(megabytes); }
void reset_hash_tables() { hash_tables.reset(); }

}  // namespace vesk::r177
