#include "reports.h"

namespace tavrel8_check {

// Not written yet.
std::unique_ptr<ReportWriter> makeJunitReport(Output &, Diagnostics &, std::string) {
  return nullptr;
}

}  // namespace tavrel8_check
