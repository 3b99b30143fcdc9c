#include "app/veldrin.h"
#include "hosts/web/web_host.h"
#include "pc/machine.h"

int main() {
  pc::WebHost host;
  return pc::run_program(host, veldrin_main);
}
