/*
 * Hands the command line to app::runApplication, whose result is the exit code.
 */
#include "app/shell/application.h"

int main(int argc, char* argv[]) { return app::runApplication(argc, argv); }
