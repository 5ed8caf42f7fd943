/*
 * Chooses the report writer for a format and puts a summary's decision counts into words.
 */
#include "reports.h"

namespace tavrel8_check {

std::string decisionCounts(const BatchSummary &summary) {
  std::string counts;
  for (int decision = 0; decision < kDecisionCount; ++decision) {
    if (decision > 0) counts += ", ";
    counts += std::to_string(summary.decisions[decision]) + " ";
    // The index doubles as the Decision value, so the order of summary.decisions must follow that
    // enum's values.
    counts += tavrel8_explain::decisionName(static_cast<tavrel8_explain::Decision>(decision));
  }
  return counts;
}

std::unique_ptr<ReportWriter> makeReport(ReportFormat format, Output &out, Diagnostics &diagnostics,
                                         std::string sourceName, WindowColumns windows) {
  switch (format) {
    case ReportFormat::kCsv:
      // CSV shares the return after the switch, so a value that matches no case also gets a CSV
      // writer.
      break;
    case ReportFormat::kJsonLines:
      return makeJsonLinesReport(out, diagnostics, std::move(sourceName), windows);
    case ReportFormat::kJunit:
      return makeJunitReport(out, diagnostics, std::move(sourceName));
  }
  return makeCsvReport(out, windows);
}

}  // namespace tavrel8_check
