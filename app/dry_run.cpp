#include "app/dry_run.h"

#include <memory>

#include "app/explain_action.h"
#include "app/explain_link.h"
#include "app/explain_writer.h"
#include "commands/emulation_mode.h"
#include "printer/port.h"

dry_run_state dry_run;

namespace {
std::unique_ptr<explain_writer> writer;
}  // namespace

void reset_dry_run() {
    dry_run = dry_run_state{};
    writer.reset();
}

void open_dry_run_port() {
    writer = std::make_unique<explain_writer>(false, language_of_mode(printer_mode.current_mode));
    explain_writer* w = writer.get();
    output_port.link = std::make_unique<explain_link>([w](const void* bytes, size_t n) { w->feed(bytes, n); });
    output_port.reason.clear();
    output_port.action_failed = false;
}

void end_dry_run() {
    if (writer) writer->finish();
    output_port.link.reset();
    writer.reset();
}
