#include "app/veldrin.h"
#include "hosts/web/web_main.h"

// The page's own module: no notes file is imported in it (import.wasm
// carries the rule that adds one's days).
int main() { hosts::web::web_main(veldrin_main, nullptr); }
