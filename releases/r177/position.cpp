/*
 * Instantiates the board template here once, matching the header's extern declaration.
 */
#include "releases/r177/position.h"

template class vesk::r161_177::combined_position<vesk::r177::piece_value>;
