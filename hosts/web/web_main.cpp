#include "hosts/web/web_main.h"

#include <emscripten.h>

#include <cstdlib>

#include "hosts/web/host.h"
#include "pc/machine.h"

EM_JS(int, web_page_records, (), { return Module.page.recording ? 1 : 0; });

namespace hosts::web {

void web_main(int (*program)()) {
  WebHost host;
  if (web_page_records() != 0) host.recording().start();
  const int status = pc::run_program(host, program);
  host.recording().stop();
  std::exit(status);
}

}  // namespace hosts::web
