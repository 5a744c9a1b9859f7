// The journeys on a 1280 x 800 screen (journeys.cpp).
#include "journey_program.h"

namespace {
[[maybe_unused]] const bool screenChosen = journeys::chooseScreen(1280, 800);
} // namespace
