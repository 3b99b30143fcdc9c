/*
 * Runs veldrin_main under the SDL window host, whose result becomes the exit status.
 */
#include "app/veldrin.h"
#include "hosts/sdl/window_main.h"

int main(int argc, char** argv) { return hosts::sdl::window_main(argc, argv, veldrin_main); }
