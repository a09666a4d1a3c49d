/*
 * Hands the command line to RunApp, whose result becomes the process's exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return zv::RunApp(argc, argv); }
