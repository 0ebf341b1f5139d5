// The console help text of releases 1.61 to 1.85 ("help").
#pragma once
#include <string>

#include "platform/output.h"

namespace vesk::r161_185 {

// The rows of the help text, in order; each is printed with a newline.
inline constexpr const char* help_rows[] = {
    "new............Starts a new game.",
    "go.............Tells the program to compute and play a move.",
    "force..........Allows moves to be entered manually (ex: e2e4,c7c8q,e1g1)",
    "display........Displays the chessboard.",
    "nodisplay......Hides the chessboard.",
    "easy...........Disallows the program to compute continuously.",
    "hard...........Allows the program to compute continuously (xboard only)",
    "post...........Displays summary of move computation.",
    "nopost.........Prevents the display summary of move computation.",
    "bk.............Probes the opening book database.",
    "book f.........Creates a new opening book database from a set of games (pgn)",
    "bookon.........Allows the program to use its opening book.",
    "bookoff........Disallows the program to use its opening book",
    "hint...........Tells the program to suggest a move.",
    "undo...........Takes back last move.",
    "save...........Saves the current game (pgn format).",
    "setboard s.....Enters a position in fen format (s = fen string)",
    "fen............Outputs the current position (fen format)",
    "hash n.........Sets the hash table size to n Megabytes (min=8, max=64)",
    "level n m s....Sets time control to n=number of moves, m=minutes, s=seconds.",
    "sd d...........Sets the move computation to a fixed depth d.",
    "st t...........Sets the move computation to a fixed time t (seconds)",
    "perft d........Performs move generations to a depth d (number of plies)",
    "quit...........Terminates the program.",
};

// Joins the rows into one string and hands it over in a single write, so the whole list goes out
// in one call. It takes no engine or shell state, so the text is the same whatever the game or
// search is doing.
inline void print_help() {
  std::string text;
  // The loop takes its bounds from the array itself, so a row added to or removed from help_rows
  // needs no change here. Each row must be a real string: appending a null pointer to a
  // std::string is undefined.
  for (const char* row : help_rows) {
    text += row;
    // The last row gets its newline too, so whatever is printed next starts on a line of its own.
    text += '\n';
  }
  platform::write_out(text);
}

}  // namespace vesk::r161_185
