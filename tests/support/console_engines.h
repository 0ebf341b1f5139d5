// The engine objects of the console releases that share the 1.85 board
// code (1.85 and 1.77), as a type list for typed tests, with readable names.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "releases/r177/binding.h"
#include "releases/r185/binding.h"

namespace vesk::testing {

struct console_engine_names {
  template <class E>
  static std::string GetName(int) {
    return std::is_same_v<E, r185::chess> ? "R185" : "R177";
  }
};
using console_engines = ::testing::Types<r185::chess, r177::chess>;

}  // namespace vesk::testing
