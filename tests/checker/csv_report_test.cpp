#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "captured_report.h"
#include "checks.h"
#include "csv.h"
#include "numbers.h"
#include "output.h"
#include "reports.h"

namespace tavrel8_check {
namespace {

// The CSV report of the records given, in the form given.
class CsvRows {
 public:
  explicit CsvRows(CsvForm form = CsvForm(), std::string header = "name,check,scale,reference,value,limit",
                   WindowColumns windows = WindowColumns::kNo)
      : file_(std::tmpfile()),
        out_(file_),
        report_(makeCsvReport(out_, windows)),
        form_(form),
        header_(std::move(header)) {
    splitFields(header_, columns_, form_.delimiter);
    report_->begin(Header{header_, columns_, form_});
  }
  ~CsvRows() { std::fclose(file_); }

  void add(const std::string &text, Verdict verdict, const CheckResult *result, bool split = true,
           std::string_view message = "a problem", const RecordWindow *window = nullptr) {
    std::vector<Field> fields;
    splitFields(text, fields, form_.delimiter);
    report_->record(CheckedRecord{2, text, split ? &fields : nullptr, verdict, result, window, message});
  }
  const ReportWriter &report() const { return *report_; }

  // The whole report.
  std::string written() {
    EXPECT_TRUE(report_->finish(BatchSummary{}));
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, got);
    return text;
  }
  // Without its header.
  std::string rows() {
    const std::string text = written();
    return text.substr(text.find('\n') + 1);
  }

 private:
  std::FILE *file_;
  Output out_;
  std::unique_ptr<ReportWriter> report_;
  CsvForm form_;
  std::string header_;
  std::vector<Field> columns_;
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
                ",\"\",\"\"," + roundTrip(result.difference) + ",,\n";
  }
  EXPECT_EQ(csv.rows(), expected);
}

TEST(CsvReport, ErrorRowsKeepWhatTheRecordHasAndSayWhy) {
  CsvRows csv;
  const CheckResult result = checkPercentage(10, 5, 5.1, 1.5);
  csv.add("x,percent,10,5,5.1,1.5", Verdict::kPass, &result);
  // Padded to the header's six columns; the message names the missing ones.
  csv.add("x,abs,,1", Verdict::kError, nullptr, true, "missing: value, limit");
  // Cut to them; the message holds the rest.
  csv.add("x,abs,,1,2,3,4,\"5\"", Verdict::kError, nullptr, true, "beyond them: '4,\"5\"'");
  // Not split: the text in the first column.
  csv.add("a,\"b\"\"c", Verdict::kError, nullptr, false);
  EXPECT_EQ(csv.rows(),
            "x,percent,10,5,5.1,1.5,PASS,,\"   1.5\",\"    1.0\",,0.99999999999999645,\n"
            "x,abs,,1,,,ERROR,,\"\",\"\",,,\"missing: value, limit\"\n"
            "x,abs,,1,2,3,ERROR,,\"\",\"\",,,\"beyond them: '4,\"\"5\"\"'\"\n"
            "\"a,\"\"b\"\"\"\"c\",,,,,,ERROR,,\"\",\"\",,,\"a problem\"\n");
}

// The output opens in the spreadsheet that wrote the input: its "sep=" line,
// its delimiter, and its decimal mark in the numbers the checker writes
// (quoted when the comma is also the delimiter). The library's texts stay
// as it writes them.
TEST(CsvReport, RowsTakeTheInputsDelimiterAndDecimalMark) {
  const CheckResult absolute = checkAbsolute(1.25, 1.5, 0.5);
  const CheckResult percentage = checkPercentage(10, 5, 5.1, 1.5);
  struct Case {
    CsvForm form;
    std::string header;
    std::string row;
    std::string written;
  };
  const Case cases[] = {
      {{';', DecimalMark::kComma, "sep=;", false},
       "check;scale;reference;value;limit",
       "abs;;1,5;1,25;0,5",
       "sep=;\ncheck;scale;reference;value;limit;verdict;deviation;limit_text;deviation_text;difference;percentage;"
       "message\nabs;;1,5;1,25;0,5;PASS;0,25;\"\";\"\";-0,25;;\n"},
      {{';', DecimalMark::kComma, "", false},
       "check;scale;reference;value;limit",
       "percent;10;5;5,1;1,5",
       "check;scale;reference;value;limit;verdict;deviation;limit_text;deviation_text;difference;percentage;"
       "message\npercent;10;5;5,1;1,5;PASS;;\"   1.5\";\"    1.0\";;0,99999999999999645;\n"},
      {{',', DecimalMark::kComma, "", false},
       "check,scale,reference,value,limit",
       "abs,,\"1,5\",\"1,25\",\"0,5\"",
       "check,scale,reference,value,limit,verdict,deviation,limit_text,deviation_text,difference,percentage,"
       "message\nabs,,\"1,5\",\"1,25\",\"0,5\",PASS,\"0,25\",\"\",\"\",\"-0,25\",,\n"},
      {{'\t', DecimalMark::kPoint, "", false},
       "check\tscale\treference\tvalue\tlimit",
       "abs\t\t1.5\t1.25\t0.5",
       "check\tscale\treference\tvalue\tlimit\tverdict\tdeviation\tlimit_text\tdeviation_text\tdifference\t"
       "percentage\tmessage\nabs\t\t1.5\t1.25\t0.5\tPASS\t0.25\t\"\"\t\"\"\t-0.25\t\t\n"},
      // A UTF-8 byte order mark before the sep= line, as a spreadsheet writes
      // both, so that the rows open as the input did.
      {{';', DecimalMark::kComma, "sep=;", true},
       "check;scale;reference;value;limit",
       "abs;;1,5;1,25;0,5",
       "\xEF\xBB\xBFsep=;\ncheck;scale;reference;value;limit;verdict;deviation;limit_text;deviation_text;difference;"
       "percentage;message\nabs;;1,5;1,25;0,5;PASS;0,25;\"\";\"\";-0,25;;\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    CsvRows csv(c.form, c.header);
    csv.add(c.row, Verdict::kPass, c.row.rfind("abs", 0) == 0 ? &absolute : &percentage);
    EXPECT_EQ(csv.written(), c.written);
  }
}

// low, high and margin come before the message, which stays last; empty
// where there is no such number: no value passes, or the row is an ERROR.
TEST(CsvReport, WithWindowsEachRowHasLowHighAndMarginBeforeItsMessage) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string row;
    CheckResult result;
    RecordWindow window;
    std::string written;  // after the row
  };
  const Case cases[] = {
      // Outside by one unit in the last place: a negative margin.
      {"x,abs,,5,4.9499995,0.05", checkAbsolute(4.9499995, 5, 0.05), absoluteWindow(5, 4.9499995, 0.05),
       ",FAIL,0.050000999999999962,\"\",\"\",-0.050000999999999962,,4.9499995000000006,5.0500004999999994,"
       "-8.8817841970012523e-16,\n"},
      {"x,percent,10,5,5.1,1.55", checkPercentage(10, 5, 5.1, 1.55), percentageWindow(10, 5, 5.1, 1.55),
       ",PASS,,\"   1.6\",\"    1.0\",,0.99999999999999645,4.8350000000000009,5.1649999999999991,"
       "0.064999999999999503,\n"},
      {"x,abs,,1,1,-1", checkAbsolute(1, 1, -1), absoluteWindow(1, 1, -1), ",FAIL,0,\"\",\"\",0,,,,,\n"},
      {"x,abs,,1,nan,1", checkAbsolute(nan, 1, 1), absoluteWindow(1, nan, 1),
       ",FAIL,nan,\"\",\"\",nan,,-1.0000004999999998e-09,2.0000004999999996,nan,\n"},
      // At an infinite edge the margin is 0.
      {"x,abs,,0,-inf,inf", checkAbsolute(-infinity, 0, infinity), absoluteWindow(0, -infinity, infinity),
       ",PASS,inf,\"\",\"\",-inf,,-inf,inf,0,\n"},
      // A zero reference's window holds both zeros, the sign of -0 kept.
      {"x,abs,,0,0,0", checkAbsolute(0, 0, 0), absoluteWindow(0, 0, 0), ",PASS,0,\"\",\"\",0,,-0,0,0,\n"},
  };
  CsvRows csv(CsvForm(), "name,check,scale,reference,value,limit", WindowColumns::kYes);
  EXPECT_TRUE(csv.report().writesWindow(Verdict::kPass));
  EXPECT_TRUE(csv.report().writesWindow(Verdict::kFail));
  std::string expected =
      "name,check,scale,reference,value,limit,verdict,deviation,limit_text,deviation_text,difference,percentage,"
      "low,high,margin,message\n";
  for (const Case &c : cases) {
    csv.add(c.row, c.result.exceeds ? Verdict::kFail : Verdict::kPass, &c.result, true, "", &c.window);
    expected += c.row + c.written;
  }
  csv.add("x,abs,,1,1", Verdict::kError, nullptr, true, "missing: limit");
  expected += "x,abs,,1,1,,ERROR,,\"\",\"\",,,,,,\"missing: limit\"\n";
  EXPECT_EQ(csv.written(), expected);
}

TEST(CsvReport, WindowsTakeTheInputsDecimalMark) {
  const CheckResult result = checkAbsolute(4.9499995, 5, 0.05);
  const RecordWindow window = absoluteWindow(5, 4.9499995, 0.05);
  struct Case {
    CsvForm form;
    std::string row;
    std::string results;
  };
  const Case cases[] = {
      {{';', DecimalMark::kComma, "", false},
       "abs;;5;4,9499995;0,05",
       ";FAIL;0,050000999999999962;\"\";\"\";-0,050000999999999962;;4,9499995000000006;5,0500004999999994;"
       "-8,8817841970012523e-16;\n"},
      // Quoted when the comma is the delimiter too.
      {{',', DecimalMark::kComma, "", false},
       "abs,,5,\"4,9499995\",\"0,05\"",
       ",FAIL,\"0,050000999999999962\",\"\",\"\",\"-0,050000999999999962\",,\"4,9499995000000006\","
       "\"5,0500004999999994\",\"-8,8817841970012523e-16\",\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    std::string header = "check,scale,reference,value,limit";
    for (char &ch : header) ch = ch == ',' ? c.form.delimiter : ch;
    CsvRows csv(c.form, header, WindowColumns::kYes);
    csv.add(c.row, Verdict::kFail, &result, true, "", &window);
    EXPECT_EQ(csv.rows(), c.row + c.results);
  }
}

TEST(CsvReport, WithoutWindowsNoneIsAskedFor) {
  const CsvRows csv;
  EXPECT_FALSE(csv.report().writesWindow(Verdict::kPass));
  EXPECT_FALSE(csv.report().writesWindow(Verdict::kFail));
}

}  // namespace
}  // namespace tavrel8_check
