/*
 * Instantiates the shared engine template over 1.77's position, the base class of its chess.
 */
#include "releases/r177/binding.h"

template class vesk::r161_185::shell_engine<vesk::r177::position>;
