/*
 * Hands the command line and veldrin_main to the script host, whose result becomes the exit
 * status.
 */
#include "app/veldrin.h"
#include "hosts/script/command_line.h"

int main(int argc, char** argv) { return hosts::script::replay_main(argc, argv, veldrin_main); }
