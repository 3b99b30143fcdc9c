#include "hosts/web/recording.h"

#include <emscripten.h>

#include "pc/input.h"

EM_JS(void, web_page_record_line, (const char* line), {
  Module.page.recordLine(UTF8ToString(line));
});
EM_JS(void, web_page_recording_ended, (), { Module.page.recordingEnded(); });

namespace hosts::web {

namespace {

// The page keeps every line it is given; memory does not fill as a disk
// does, so no line is refused.
class PageSink : public RecordingSink {
 public:
  bool write_line(const std::string& line) override {
    web_page_record_line(line.c_str());
    return true;
  }
};

}  // namespace

void PageRecording::start() {
  sink_ = std::make_unique<PageSink>();
  recorder_ = std::make_unique<Recorder>(*sink_, " in a browser page");
  pc::observe_input(recorder_.get());
}

void PageRecording::stop() {
  if (!recorder_) return;
  pc::observe_input(nullptr);
  recorder_->finish();
  recorder_.reset();
  sink_.reset();
  web_page_recording_ended();
}

void PageRecording::screenshot(const std::string& name) {
  if (recorder_) recorder_->screenshot(name);
}

}  // namespace hosts::web
