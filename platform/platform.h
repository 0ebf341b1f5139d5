// The Linux layer in place of the Windows console, clock and library
// services: input, clocks, library loading and output.
#pragma once
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/output.h"
