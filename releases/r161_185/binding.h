// How a release of 1.61 to 1.85 plugs into the code these releases share:
// one binding, `binding<P>` for the release whose position is P, which the
// release specialises once, in its own folder (releases/rNNN/binding.h).
// Everything written here over an engine object E or a position P finds
// its release through it (binding_for<E>, binding<P>).
//
// A binding holds, as named members:
//
//   using engine, position, word        its engine object, its position
//                                       and its move-word policy
//   using perft_walker                  how the perft walk makes and reads
//                                       its moves (movegen.h)
//   static constexpr release_rules rules       move text, game end, perft,
//                                              PGN (release_rules.h)
//   static constexpr search_rules search       depths, scores, windows,
//                                              clock and poll (search_rules.h)
//   static constexpr shell_description about   texts, files, suites and
//                                              the UCI and xboard lines
//                                              (shell_release.h)
//   static constexpr shell_hooks<engine> hooks where its shell and search
//                                              do otherwise (hooks.h)
//   its process-wide state: shell(), vars(), hash()
//   its board: captures(), quiets(), all() (its generators), piece_values()
//   its search: evaluate(), set_stage(), stage(), bitbases_loaded(),
//     probe_bitbases(), see(), node(), make_capture(), hash_megabytes(),
//     load_book()
//   its shell: read_ini(), load_egbb(), eval_command(), book_command()
//
// release_binding checks that all of them are there: a binding that
// misses one, or misspells it, does not compile (each release's
// binding.h asserts it), and the hooks are set by designated initialisers,
// so that a misspelt hook does not compile either.
#pragma once
#include <concepts>
#include <type_traits>
#include <utility>

#include "core/bits.h"
#include "releases/r161_194a/move_stack.h"

namespace vesk::r161_185 {

using core::i32;
using core::u32;
using r161_194a::move_stack;

// The binding of the release whose position is P.
template <class P>
struct binding;

// The position type of an engine object, and its release's binding.
template <class E>
using position_of = std::remove_pointer_t<decltype(std::declval<E&>().pos)>;
template <class E>
using binding_for = binding<position_of<E>>;
// The move-word policy of an engine object's release.
template <class E>
using word_of = typename binding_for<E>::word;

template <class B>
concept release_binding = requires(typename B::engine& e, const typename B::engine& ce,
                                   typename B::position& p, const typename B::position& cp,
                                   move_stack* st, u32 m, int* score, const char* text) {
  typename B::word;
  typename B::perft_walker;
  B::rules;
  B::search;
  B::about;
  B::hooks;
  B::shell();
  B::vars();
  B::hash();
  { B::piece_values() } -> std::same_as<const i32 (&)[7]>;
  { B::captures(st, &cp, 0, 0) } -> std::same_as<int>;
  B::quiets(st, &cp, 0, 0);
  { B::all(st, &cp, 0, 0) } -> std::same_as<int>;
  { B::evaluate(cp, 0, 0) } -> std::same_as<i32>;
  B::set_stage(cp);
  { B::stage() } -> std::same_as<int>;
  { B::bitbases_loaded() } -> std::same_as<bool>;
  { B::probe_bitbases(cp, score) } -> std::same_as<bool>;
  { B::see(ce, 0, 0) } -> std::same_as<i32>;
  { B::node(e, 0, 0, 0, 0, 0) } -> std::same_as<i32>;
  { B::make_capture(p, m) } -> std::same_as<bool>;
  { B::hash_megabytes() } -> std::convertible_to<long long>;
  B::load_book(e);
  B::read_ini();
  B::load_egbb();
  B::eval_command(e);
  B::book_command(e, text);
};

}  // namespace vesk::r161_185
