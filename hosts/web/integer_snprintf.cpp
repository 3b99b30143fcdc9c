// snprintf for the page's modules, on the C library's formatter without
// floating point (Emscripten's vsniprintf): every format the program and
// the platform give it is of integers, characters and strings, and the
// full formatter's floating-point printing is some 4 KiB of code. A
// floating-point conversion here would stop the module with a trap. Linked
// into each module, it stands in for the C library's own.
#include <cstdarg>
#include <cstddef>

extern "C" {

int vsniprintf(char* buffer, std::size_t size, const char* format, std::va_list arguments);

int snprintf(char* buffer, std::size_t size, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const int length = vsniprintf(buffer, size, format, arguments);
  va_end(arguments);
  return length;
}

}  // extern "C"
