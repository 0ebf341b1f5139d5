// The perft cases of tests/data/perft_cases.txt, read once.
#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/perft_walk.h"

namespace vesk::testing {

// Loads a text table of perft positions, one case per line with five fields set apart by " | ".
// The first call of perft_cases() parses the table and later calls share the result; a malformed
// line throws instead of being dropped.
struct perft_case {
  std::string name;
  int depth = 0;
  std::uint64_t moves = 0;
  bool has_kinds = false;   // the kind counts below are given
  core::perft_tally kinds{};  // at the last depth
  std::string fen;
};

namespace perft_cases_detail {

inline std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  // Without this return a blank string would reach substr with npos, which throws.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

inline std::vector<perft_case> read(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<perft_case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
    std::vector<std::string> fields;
    std::string::size_type at = 0, bar;
    while ((bar = line.find(" | ", at)) != std::string::npos) {
      fields.push_back(trimmed(line.substr(at, bar - at)));
      at = bar + 3;
    }
    // The loop stops at the last bar, so the fifth field is added here: "a | 1 | 20 | - | fen"
    // gives four in the loop.
    fields.push_back(trimmed(line.substr(at)));
    if (fields.size() != 5) throw std::runtime_error("not a perft case: " + line);
    perft_case c;
    c.name = fields[0];
    c.depth = std::stoi(fields[1]);
    c.moves = std::stoull(fields[2]);
    if (fields[3] != "-") {
      std::istringstream kinds(fields[3]);
      // True only when all four numbers parse, so "5 0 0" throws below.
      c.has_kinds = static_cast<bool>(kinds >> c.kinds.captures >> c.kinds.en_passant >>
                                      c.kinds.promotions >> c.kinds.castles);
      if (!c.has_kinds) throw std::runtime_error("bad kind counts: " + line);
      c.kinds.moves = c.moves;
    }
    c.fen = fields[4];
    cases.push_back(c);
  }
  return cases;
}

}  // namespace perft_cases_detail

inline const std::vector<perft_case>& perft_cases() {
  // If read() throws, the static stays uninitialised and the next call reads again.
  static const std::vector<perft_case> cases =
      perft_cases_detail::read(std::string(VESK_SOURCE_DIR) + "/tests/data/perft_cases.txt");
  return cases;
}

}  // namespace vesk::testing
