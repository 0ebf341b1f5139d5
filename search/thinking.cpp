/*
 * Hands this release's search state, its 64-entry PV and its move2str converter to the shared
 * printers in core, so no line format is decided here.
 */
#include "search/thinking.h"

#include "board/notation.h"
#include "core/thinking.h"
#include "search/state.h"
#include "shell/chess.h"

namespace vesk::r200 {

bool pv_to_string(const move_word* pv, char* buffer, int size) {
  return core::pv_to_string(pv, 64, move2str, buffer, size);
}

void print_pv(chess& engine) {
  char text[512];
  pv_to_string(engine.pv, text, sizeof text);
  core::print_pv(search_vars, text, core::thinking_style{});
}

void print_currmove() { core::print_currmove(search_vars, move_text); }

}  // namespace vesk::r200
