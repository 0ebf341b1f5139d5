// The breakdown that the console command "eval" prints.
#include <cstdint>
#include <string>

#include "platform/output.h"
#include "releases/r185/eval.h"
#include "releases/r185/hash_table.h"

namespace vesk::r185 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;

namespace {

// A printed section; count must match the length of labels and stay within max_lines, since it
// bounds the loop over both labels and counters.
struct section {
  const char* heading;
  const char* const* labels;  // the term lines
  int count;
  const char* total;          // the line summing the section, or nullptr
};

const char* const final_labels[] = {"  Final Score:            "};
const char* const pawn_labels[] = {
    "  Pawn - Doubled:         ", "  Pawn - Backward:        ", "  Pawn - Isolated:        ",
    "  Pawn - Duo:             ", "  Pawn - Weak:            ", "  Pawn - Passer:          ",
    "  Pawn - Protected Passer:"};
const char* const material_labels[] = {"  Pawns:                  ", "  Knights:                ",
                                       "  Bishops:                ", "  Rook:                   ",
                                       "  Queen:                  "};
const char* const positional_labels[] = {
    "  Pawn  squares:          ", "  knight square:          ", "  bishop square:          ",
    "  rook square:            ", "  queen square:           ", "  king square:            ",
    "  queen mobility:         ", "  Bishop mobility:        ", "  Bishop Pairs:           ",
    "  Knight Outposts:        ", "  Bishop Outposts:        ", "  Rook open file:         ",
    "  Rook half open file:    ", "  Rook connected:         ", "  Rook seven:             ",
    "  Rook boxed:             ", "  King Bishop not dev.:   ", "  Queen Bishop not dev.:  ",
    "  King Bishop no exit:    ", "  Queen Bishop no exit.:  ", "  King Knight not dev.:   ",
    "  Queen Knight not dev.:  ", "  Bad trade:              "};
const char* const safety_labels[] = {"  king castling:          ", "  King Attack:            "};

// Takes the length from the array type, so adding a label updates its section's count by itself.
template <int N>
constexpr int count_of(const char* const (&)[N]) {
  return N;
}

// The position in this array is the section number, and also the first index into counters, so the
// two must keep the same order.
const section sections[5] = {
    {"                            White  Black  Difference\n", final_labels, count_of(final_labels),
     nullptr},
    {"PAWN STRUCTURE              White  Black  Difference\n", pawn_labels, count_of(pawn_labels),
     "  Pawn - Total:           "},
    {"MATERIAL                    White  Black  Difference\n", material_labels,
     count_of(material_labels), "  Material - Total:       "},
    {"POSITIONAL                  White  Black  Difference\n", positional_labels,
     count_of(positional_labels), "  Positional Total:       "},
    {"SAFETY                      White  Black  Difference\n", safety_labels, count_of(safety_labels),
     "  Safety   - Total:       "},
};

// The length of positional_labels, the longest list; a longer one needs this raised, or printing
// would read past the row.
constexpr int max_lines = 23;
// [section][line][colour]: [0] White, [1] Black.
std::int16_t counters[5][max_lines][2];

// The third column is White minus Black: 30 and 45 print -15.
std::string line(const char* label, int w, int b) {
  return std::string(label) + platform::format("%6d %6d %6d\n", w, b, w - b);
}

}  // namespace

void reset_eval_trace() {
  for (auto& s : counters)
    for (auto& l : s) l[0] = l[1] = 0;
}

void print_eval_section(int n) {
  // Guards both arrays, which have five sections.
  if (n < 0 || n > 4) return;
  const section& s = sections[n];
  std::string text = s.heading;
  // Summed as int, because several 16-bit counters together can exceed the 16-bit range.
  int w = 0, b = 0;
  for (int i = 0; i < s.count; ++i) {
    text += line(s.labels[i], counters[n][i][0], counters[n][i][1]);
    w += counters[n][i][0];
    b += counters[n][i][1];
  }
  // The final score section has no total label and ends after its term line.
  if (s.total) text += line(s.total, w, b);
  platform::write_out(text);
}

void eval_command(const position& p) {
  reset_eval_trace();
  // Must come before evaluate, which takes the stage and its tables from eval_stage.
  const int s = set_stage(p);
  // With so wide a window the early return needs an estimate beyond 30255 either way, so ordinary
  // positions get the full evaluation.
  print_stage_and_score(s, evaluate(p, -30000, 30000));
  for (int n = 1; n <= 4; ++n) print_eval_section(n);
}

// The benchmark runs this after restoring the default settings. Resetting the hash tables as well
// keeps pawn scores cached under earlier settings or stages from being reused.
void reset_eval_state() {
  eval_stage = stage_state{};
  pawn_info = pawn_info_record{};
  reset_eval_trace();
  hash_tables.reset();
}

}  // namespace vesk::r185
