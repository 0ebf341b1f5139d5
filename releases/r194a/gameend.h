// Game end of release 1.94a.
#pragma once
#include <string>

namespace vesk::r194a {

using namespace vesk::r161_194a;

class chess;

// The result line, or an empty text while the game goes on.
std::string game_end_text(chess& engine);
// Prints the result line and answers true when the game is over.
bool check_game_end(chess& engine);

}  // namespace vesk::r194a
