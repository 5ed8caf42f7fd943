#include "reports.h"

namespace tavrel8_check {

// Not written yet.
std::unique_ptr<ReportWriter> makeCsvReport(Output &) {
  return nullptr;
}

}  // namespace tavrel8_check
