// The rule every book chooser of every release follows, whatever its file:
// a move is looked up only when it is legal in the position.
//
// Book files name moves by keys.  A damaged or foreign file, or two
// positions that share a key, can name a move that the move generator
// produces but that is not legal where it stands: a castling without the
// right or through check, a move that leaves the own king attacked.  Such a
// move is passed over; the chooser picks among the legal ones only.
#pragma once

namespace vesk::core {

namespace book_detail {
// The undo record type of a make_move(move, undo*) member.
template <class>
struct undo_of;
template <class C, class R, class M, class U>
struct undo_of<R (C::*)(M, U*)> {
  using type = U;
};
}  // namespace book_detail

// Makes m on p; when it is legal, runs with_move_made() with the move made,
// takes it back and answers true.  False, with p untouched, when m is not
// legal.  Serves both forms of make and unmake: make_move(m) and
// unmake_move() of releases 1.94a and older, make_move(m, &undo) and
// unmake_move(&undo) of 2.00.
template <class P, class M, class F>
bool with_legal_book_move(P& p, M m, F&& with_move_made) {
  if constexpr (requires { p.make_move(m); p.unmake_move(); }) {
    if (!p.make_move(m)) return false;
    with_move_made();
    p.unmake_move();
  } else {
    typename book_detail::undo_of<decltype(&P::make_move)>::type undo{};
    if (!p.make_move(m, &undo)) return false;
    with_move_made();
    p.unmake_move(&undo);
  }
  return true;
}

}  // namespace vesk::core
