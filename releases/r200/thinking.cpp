/*
 * Binds the shared thinking output to search_vars and this release's move text; print_pv first
 * renders engine.pv into a local buffer, then passes that text on.
 */
#include "releases/r200/thinking.h"

#include "releases/r200/notation.h"
#include "protocol/thinking.h"
#include "releases/r200/state.h"
#include "releases/r200/chess.h"

namespace vesk::r200 {

bool pv_to_string(const move_word* pv, char* buffer, int size) {
  return protocol::pv_to_string(pv, 64, move2str, buffer, size);
}

void print_pv(chess& engine) {
  char text[512];
  pv_to_string(engine.pv, text, sizeof text);
  protocol::print_pv(search_vars, text, protocol::thinking_style{});
}

void print_currmove() { protocol::print_currmove(search_vars, move_text); }

}  // namespace vesk::r200
