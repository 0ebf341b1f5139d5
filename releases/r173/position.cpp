#include "releases/r173/position.h"

// The record over 1.73's piece values.
template class vesk::r161_177::combined_position<vesk::r173::piece_value>;
