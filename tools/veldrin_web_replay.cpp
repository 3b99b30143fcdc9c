/*
 * Hands veldrin_main to the web replay host; if that call returns, the exit status is 0.
 */
#include "app/veldrin.h"
#include "hosts/web/web_main.h"

int main() { hosts::web::web_replay_main(veldrin_main); }
