#include "app/veldrin.h"
#include "hosts/sdl/host.h"
#include "pc/machine.h"

int main() {
  pc::SdlHost host;
  return pc::run_program(host, veldrin_main);
}
