#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "checks.h"
#include "csv.h"
#include "numbers.h"
#include "output.h"
#include "reports.h"

namespace tavrel8_check {
namespace {

// The CSV report's rows for the records given, without its header.
class CsvRows {
 public:
  CsvRows() : file_(std::tmpfile()), out_(file_), report_(makeCsvReport(out_)) {
    splitFields("name,check,scale,reference,value,limit", header_);
    report_->begin("name,check,scale,reference,value,limit", header_);
  }
  ~CsvRows() { std::fclose(file_); }

  void add(const std::string &text, Verdict verdict, const CheckResult *result, bool split = true) {
    std::vector<Field> fields;
    splitFields(text, fields);
    report_->record(CheckedRecord{2, text, split ? &fields : nullptr, verdict, result, "a problem"});
  }

  std::string rows() {
    EXPECT_TRUE(report_->finish(BatchSummary{}));
    std::string written;
    std::rewind(file_);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) written.append(buffer, got);
    return written.substr(written.find('\n') + 1);
  }

 private:
  std::FILE *file_;
  Output out_;
  std::unique_ptr<ReportWriter> report_;
  std::vector<Field> header_;
};

std::string roundTrip(double number) {
  char buffer[kRoundTripCapacity];
  return std::string(formatRoundTrip(number, buffer));
}

// The difference column is taken from the deviation's text: it must still
// be the round-trip text of the difference itself.
TEST(CsvReport, TheDifferenceIsTheRoundTripTextOfTheSignedDeviation) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double pairs[][2] = {
      {1.5, 1},        {1, 1.5},        {1.23456789, 1.2345},  {1.2345, 1.23456789},
      {1.00000001, 1}, {1, 1.00000001},  // equal once rounded: zero, and a negative zero below
      {0, 0},          {-0.0, 0},       {5e-324, 0},           {0, 5e-324},
      {infinity, 1},   {1, infinity},   {-infinity, infinity}, {infinity, infinity},
      {nan, 1},        {1, nan},        {1e308, -1e308},       {-1e308, 1e308},
  };
  CsvRows csv;
  std::string expected;
  for (const auto &pair : pairs) {
    const CheckResult result = checkAbsolute(pair[0], pair[1], 1);
    csv.add("x,abs,,1,1,1", result.exceeds ? Verdict::kFail : Verdict::kPass, &result);
    expected += std::string("x,abs,,1,1,1,") + verdictWord(result.exceeds) + "," + roundTrip(result.deviation) +
                ",\"\",\"\"," + roundTrip(result.difference) + ",\n";
  }
  EXPECT_EQ(csv.rows(), expected);
}

TEST(CsvReport, ErrorRowsKeepWhatTheRecordHas) {
  CsvRows csv;
  const CheckResult result = checkPercentage(10, 5, 5.1, 1.5);
  csv.add("x,percent,10,5,5.1,1.5", Verdict::kPass, &result);
  csv.add("x,abs,,1", Verdict::kError, nullptr);           // padded to the header's six columns
  csv.add("x,abs,,1,2,3,4,5", Verdict::kError, nullptr);   // cut to them
  csv.add("a,\"b\"\"c", Verdict::kError, nullptr, false);  // not split: the text in the first column
  EXPECT_EQ(csv.rows(),
            "x,percent,10,5,5.1,1.5,PASS,,\"   1.5\",\"    1.0\",,0.99999999999999645\n"
            "x,abs,,1,,,ERROR,,\"\",\"\",,\n"
            "x,abs,,1,2,3,ERROR,,\"\",\"\",,\n"
            "\"a,\"\"b\"\"\"\"c\",,,,,,ERROR,,\"\",\"\",,\n");
}

}  // namespace
}  // namespace tavrel8_check
