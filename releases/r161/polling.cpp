/*
 * Turns standard input into whole lines by two routes that share one partial line and its length.
 * During a search check_input takes only bytes already waiting and passes finished lines to
 * check_command; between searches read_stdin_line waits for the rest of the line. Both end in
 * finished_line and then clear the shared state.
 */
#include "releases/r161/polling.h"

#include "core/text_lines.h"
#include "platform/input.h"
#include "platform/signals.h"
#include "releases/r161/binding.h"

namespace vesk::r161 {

namespace {

constexpr std::size_t longest_line = input_line_capacity - 1;

// The gathered line as the reader hands it on: "" with a note when it was
// too long, a "\r" before its end dropped.
std::string finished_line(const std::string& line, std::size_t length) {
  std::string text = line;
  if (length <= longest_line && !text.empty() && text.back() == '\r') text.pop_back();
  char buffer[input_line_capacity];
  // An over-long line passes its true length, not that of the kept text: 7,000 characters arrive
  // as 5,999 with length 7,000, so the line is refused rather than cut.
  core::store_whole_line(text, length <= longest_line ? text.size() : length, buffer,
                         input_line_capacity);
  return buffer;
}

}  // namespace

void init_input() {
  if (input.set_up) return;
  platform::ignore_interrupts();
  input.set_up = true;
}

int check_input(chess& e, i32* stop) {
  r161_185::think_state& v = search_vars;
  if (!v.read_input) return 0;
  if (v.before_poll) v.before_poll();
  for (int taken = 0; taken < input_line_capacity; ++taken) {
    if (*stop) return 0;
    if (platform::input_available() <= 0) return 0;
    const int c = platform::read_byte();
    if (c < 0) {
      // No one is left to stop a search without a time stop.
      if (v.pondering || v.depth_limited) *stop = 1;
      return 0;
    }
    if (c != '\n') {
      if (input.line.size() < longest_line) input.line.push_back(static_cast<char>(c));
      ++input.length;
      continue;
    }
    const std::string line = finished_line(input.line, input.length);
    // Emptied before the command runs, so input read from inside it starts a new line.
    input.line.clear();
    input.length = 0;
    r161_185::check_command(e, line.c_str(), stop);
  }
  return 0;
}

bool read_stdin_line(std::string& out) {
  out.clear();
  const std::size_t have = input.length;
  // Tested first because the unsigned subtraction would wrap once have exceeds longest_line.
  const std::size_t room = have >= longest_line ? 0 : longest_line - have;
  std::string rest;
  std::size_t rest_length = 0;
  const bool got = platform::read_line_limited(rest, room, &rest_length);
  // Text gathered before the input ended still counts as a last line; the next call returns false.
  if (!got && have == 0) return false;
  const std::size_t length = have + (got ? rest_length : 0);
  out = finished_line(length <= longest_line ? input.line + rest : std::string(), length);
  input.line.clear();
  input.length = 0;
  return true;
}

}  // namespace vesk::r161
