/*
 * Provides the single instantiation that the header's extern template declaration relies on.
 */
#include "releases/r185/position.h"

template class vesk::r161_185::basic_position<vesk::r185::piece_value>;
