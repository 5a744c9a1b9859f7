#pragma once
// Waiting in a test for something the program does on its event loop (a stream, a worker's
// result, a timer) without spinning: a busy wait would take the core the program and the
// sensor simulator need, and on a loaded machine the stream would fall behind.
#include <functional>

// Runs the event loop until `done` holds or `ms` have passed; whether it holds.
bool waitFor(const std::function<bool()>& done, int ms = 60000);
