// What the engine objects of releases 1.94a, 1.85 and 1.77 share: the
// position the engine plays on, the move stack of the search, the loaded
// book records and the direction and ray tables.  Each release derives its
// engine object from this over its own position (and book record) type.
#pragma once
#include "releases/r161_194a/book_record.h"
#include "releases/r161_194a/move_stack.h"
#include "core/setup.h"
#include "core/see.h"

namespace vesk::r161_194a {

template <class Position, class BookRecord = book_move_record>
class engine_base {
 public:
  // The position first, then the move stack (whose first construction in the
  // process builds the attack tables; set_mask must be filled), no book, and
  // the direction and ray tables.
  engine_base() {
    pos = new Position;
    stack = new move_stack(engine_stack_capacity);
    book_records = nullptr;
    book_record_count = 0;
    core::build_direction_and_ray(direction, ray);  // clears ray first
  }
  virtual ~engine_base() {
    delete pos;
    delete stack;
    delete[] book_records;
  }
  engine_base(const engine_base&) = delete;
  engine_base& operator=(const engine_base&) = delete;

  // The ray from `from` toward `to` (from included, up to the edge), or the
  // empty set when the two squares are not on one line.
  u64 ray_between(int from, int to) const {
    if (from < 0 || from > 63 || to < 0 || to > 63) return 0;
    const int d = direction[from][to];
    return d >= 0 && d <= 7 ? ray[d][from] : 0;
  }

  move_stack* stack = nullptr;
  Position* pos = nullptr;
  BookRecord* book_records = nullptr;  // absent until a book is loaded
  i32 book_record_count = 0;
  i32 direction[64][64]{};
  u64 ray[8][64]{};
};

}  // namespace vesk::r161_194a
