#include "app/veldrin.h"
#include "pc/machine.h"
#include "pc/sdl_host.h"

int main() {
  pc::SdlHost host;
  return pc::run_program(host, veldrin_main);
}
