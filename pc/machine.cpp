#include "pc/machine.h"

#include <cstdlib>
#include <new>

#include "pc/kept_file.h"
#include "pc/null_host.h"
#include "pc/standard_streams.h"

namespace pc {

namespace {

unsigned long heaps_made = 0;

// Every block carries its size and its heap's number in front of it, so
// that release knows how many bytes come back to which heap; the header
// keeps the block maximally aligned.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t bytes;
  unsigned long generation;
};

}  // namespace

FarHeap::FarHeap() : generation_(++heaps_made) {}

void* FarHeap::allocate(std::size_t bytes) {
  if (bytes > limit_ || in_use_ > limit_ - bytes) return nullptr;
  if (bytes > kUnlimited - sizeof(BlockHeader)) return nullptr;
  void* raw = std::malloc(sizeof(BlockHeader) + bytes);
  if (raw == nullptr) return nullptr;
  BlockHeader* header = new (raw) BlockHeader{bytes, generation_};
  in_use_ += bytes;
  return header + 1;
}

void FarHeap::release(void* block) {
  if (block == nullptr) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  if (header->generation == generation_) in_use_ -= header->bytes;
  std::free(header);
}

Machine the_machine;

Host& unattached_host() {
  static NullHost no_host;
  return no_host;
}

void reset_machine() { the_machine = Machine{}; }

void attach_host(Host& host) {
  the_machine.host = &host;
  // What the waits remember is of calls to the host that was attached.
  the_machine.calls = Machine::Calls{};
}

int run_program(Host& host, int (*program)()) {
  attach_host(host);
  const int status = program();
  const bool failed = printout_failed() || host.run_failed() || kept_file_save_failed();
  return status == 0 && failed ? 1 : status;
}

std::string open_display() {
  std::string reason = attached_host().open_display();
  if (reason.empty()) {
    the_machine.video.clear(0);
    the_machine.display_open = true;
  } else if (the_machine.observer != nullptr) {
    the_machine.observer->no_display();
  }
  return reason;
}

void close_display() {
  if (!the_machine.display_open) return;
  attached_host().close_display();
  the_machine.display_open = false;
}

}  // namespace pc
