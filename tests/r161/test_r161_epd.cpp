// The EPD runners of release 1.61: a verdict a position and the totals,
// positions that are refused or not run, fields cut to their buffers, and
// the evaluation list.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "r161_engine.h"
#include "releases/r161/epd.h"
#include "temp_dir.h"

namespace {

namespace r = vesk::r161;
using vesk::testing::r161_engine;
using vesk::testing::temp_dir;

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// An engine that gives each position 300 ms.
struct epd_engine : r161_engine {
  epd_engine() { e->clock.time_left[0] = e->clock.time_left[1] = 300; }
};

TEST(R161Epd, AVerdictAPositionAndTheTotals) {
  temp_dir dir("vesk-r161epd");
  dir.enter();
  write_file("three.epd",
             "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#;\n"  // found
             "7k/8/8/8/8/8/6r1/7K w - - am Kxg2;\n"         // the only move
             "8/8/8/8/8/8/8/8 w - - bm e4;\n"               // no position: skipped
             "7k/8/8/8/8/8/6r1/7K w - - bm Kh2;\n");        // names no legal move
  epd_engine t;
  r::run_epd(*t.e, "three.epd");
  const std::string out = t.take_out();
  const char* verdicts[] = {"best correct\n", "avoid wrong\n", "best wrong\n"};
  size_t at = 0;
  for (const char* v : verdicts) {
    at = out.find(v, at);
    ASSERT_NE(at, std::string::npos) << v << out;
  }
  EXPECT_NE(out.find("illegal position"), std::string::npos) << out;
  // Ra8: from a1 (56, 0x38) to a8 (0), the word 0x38.
  EXPECT_NE(out.find("    best: 38\nsolution: 56\nbest correct\n"), std::string::npos) << out;
  const std::string totals = " total: 3\nsolved: 1\nmissed: 2\n score: 33.3333\n";
  ASSERT_GE(out.size(), totals.size());
  EXPECT_EQ(out.substr(out.size() - totals.size()), totals);
}

TEST(R161Epd, WhatIsNotRun) {
  temp_dir dir("vesk-r161epd");
  dir.enter();
  // An empty file scores 0; a last line without its newline is not run.
  write_file("empty.epd", "");
  write_file("open.epd", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#;");
  for (const char* file : {"empty.epd", "open.epd"}) {
    epd_engine t;
    r::run_epd(*t.e, file);
    EXPECT_EQ(t.take_out(), " total: 0\nsolved: 0\nmissed: 0\n score: 0\n") << file;
  }
  epd_engine t;
  r::run_epd(*t.e, "missing.epd");
  EXPECT_EQ(t.err, "Cannot read epd file\n");
  EXPECT_EQ(t.take_out(), "");
}

TEST(R161Epd, FieldsAreCutToTheirBuffers) {
  const r::epd_fields f = r::split_epd_line(
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqKQkqKQkq - bmbmbmbmbmbmbm "
      "Nf3Nf3Nf3Nf3Nf3; rest");
  EXPECT_EQ(f.placement, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
  EXPECT_EQ(f.side, "w");
  EXPECT_EQ(f.castling, "KQkqKQkqKQk");
  EXPECT_EQ(f.en_passant, "-");
  EXPECT_EQ(f.operation, "bmbmbmbmbmb");
  EXPECT_EQ(f.operand, "Nf3Nf3Nf3Nf");
  EXPECT_EQ(r::split_epd_line(std::string(150, 'p').c_str()).placement.size(), 99u);
}

TEST(R161Epd, EvaluationList) {
  temp_dir dir("vesk-r161epd");
  dir.enter();
  write_file("vepd.epd",
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4;\n"
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - bm e5;\n"
             "4k3/8/8/8/8/8/8/Q3K3 b - - bm Kd7;\n");
  r161_engine t;
  r::run_vepd(*t.e, "vepd.epd");
  const std::string out = t.take_out();
  // The start position is level whoever moves; the queen counts for White.
  EXPECT_EQ(out.substr(0, 4), "0\n0\n") << out;
  EXPECT_GT(std::stod(out.substr(4)), 9.0) << out;
}

}  // namespace
