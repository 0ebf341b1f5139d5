// The Linux layer in place of the Windows console, clock and library
// services: input, clocks, file opening, library loading, output and signals.
#pragma once
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/output.h"
#include "platform/signals.h"
