#pragma once

namespace app {
// Creates the application object and the main window and runs the event loop.
int runApplication(int argc, char* argv[]);
} // namespace app
