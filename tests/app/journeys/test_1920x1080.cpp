// The journeys on a 1920 x 1080 screen (journeys.cpp).
#include "journey_program.h"

namespace {
[[maybe_unused]] const bool screenChosen = journeys::chooseScreen(1920, 1080);
} // namespace
