// The xboard side of release 2.00.
#pragma once
#include <string>

#include "shell/xboard_impl.h"

namespace vesk::r200 {

class chess;
struct r200_shell;

using xboard_protocol = shell::xboard_protocol<r200_shell>;

void reset_xboard_state();
void xboard_lazy_init(chess& engine);
[[noreturn]] void xboard_main(chess& engine);
void xb_command(chess& engine);
void xb_handle(chess& engine, const std::string& line);
bool xb_str_equal(const char* a, const char* b);
// Lazy initialisation, the empty line and the loop.
[[noreturn]] void xboard_entry(chess& engine);
void xb_time_limits(double seconds, int ply, int moves_per_control, double increment,
                    double* soft, double* hard);
const char* epd_suite_path(int n);

}  // namespace vesk::r200
