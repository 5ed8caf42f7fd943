// The batch command: CSV records in, each record's row with its results out.
#ifndef TAVREL8_CHECK_BATCH_H
#define TAVREL8_CHECK_BATCH_H

#include <cstdio>
#include <string>

#include "decision_options.h"
#include "numbers.h"
#include "reports.h"

namespace tavrel8_check {

struct BatchOptions {
  ReportFormat format = ReportFormat::kCsv;
  // A JUnit report written to this file as well, beside the normal output;
  // empty for none.
  std::string junitPath;
  // Only FAIL and ERROR rows are written (the header is kept).
  bool failuresOnly = false;
  // The CSV and JSON Lines rows add the window of values that pass and the
  // value's margin (low, high, margin).
  bool explain = false;
  // No summary line on standard error at the end.
  bool quiet = false;
  // The fields' delimiter (one of kDelimiters), and whether it was asked
  // for: a "sep=" line may set it otherwise, but not against the option.
  char delimiter = ',';
  bool delimiterGiven = false;
  DecimalMark decimalMark = DecimalMark::kPoint;
  // The decision rule and guard factor every row is judged by, and how an
  // accuracy specification's terms combine.
  DecisionOptions decisions;
};

// Checks every record read from the descriptor input and writes the report
// to output; a bad record gets a message on errors naming sourceName and its
// line, and the verdict ERROR. Returns the exit status: kExitError if the
// input or any record was bad, no record was checked, or the report could
// not be written whole; else kExitFail if any check failed; else kExitPass.
int runBatch(int input, const char *sourceName, std::FILE *output, std::FILE *errors, const BatchOptions &options);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_BATCH_H
