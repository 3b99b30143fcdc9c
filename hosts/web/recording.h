// The page's recording of the run it shows: the shared recorder
// (hosts/recorder.h) as the machine's input observer, in the format and
// with the header of `veldrin --record`, its lines handed to the page,
// which keeps them in memory until the visitor saves them as a file.
#pragma once

#include <memory>
#include <string>

#include "hosts/recorder.h"

namespace hosts::web {

class PageRecording {
 public:
  // From now on every input the machine takes is recorded.
  void start();
  // The recording ends at the clock's present reading, and the page is
  // told that it has all of it. Nothing happens when none is under way.
  void stop();
  bool recording() const { return recorder_ != nullptr; }
  // The page saved a screenshot under `name`: a `shot` line, so that the
  // replay writes the same picture under that name.
  void screenshot(const std::string& name);

 private:
  std::unique_ptr<RecordingSink> sink_;
  std::unique_ptr<Recorder> recorder_;
};

}  // namespace hosts::web
