// The journeys on a 1366 x 768 screen, the most common laptop screen (journeys.cpp).
#include "journey_program.h"

namespace {
[[maybe_unused]] const bool screenChosen = journeys::chooseScreen(1366, 768);
} // namespace
