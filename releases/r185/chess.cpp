/*
 * Instantiates the shared engine's member functions here for the 1.85 position.
 */
#include "releases/r185/binding.h"

template class vesk::r161_185::shell_engine<vesk::r185::position>;
