#include "reports.h"

namespace tavrel8_check {

std::unique_ptr<ReportWriter> makeReport(ReportFormat format, Output &out, Diagnostics &diagnostics,
                                         std::string sourceName, WindowColumns windows) {
  switch (format) {
    case ReportFormat::kCsv:
      break;
    case ReportFormat::kJsonLines:
      return makeJsonLinesReport(out, diagnostics, std::move(sourceName), windows);
    case ReportFormat::kJunit:
      return makeJunitReport(out, diagnostics, std::move(sourceName));
  }
  return makeCsvReport(out, windows);
}

}  // namespace tavrel8_check
