#include <cstdlib>

#include "app/veldrin.h"
#include "hosts/web/host.h"
#include "pc/machine.h"

// The program's first wait already handed main's return to the browser, so
// its real end reaches the page through exit.
int main() {
  hosts::web::WebHost host;
  std::exit(pc::run_program(host, veldrin_main));
}
