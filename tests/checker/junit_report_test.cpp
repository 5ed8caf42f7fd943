/*
 * Feeds hand-made records to the JUnit XML writer and compares its text, whole or by fragment,
 * with literals. All tests but the last go through a CapturedReport, which gives output and
 * warnings back as strings: begin takes the header, record takes one row at a time, and finish
 * comes before the output is read. The figures in failure messages come from the real check
 * functions, while each verdict is given by hand, so the two have to agree. The last test drives
 * two kinds of writer over a stream that refuses writes and expects finish to report it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "captured_report.h"
#include "checks.h"

namespace tavrel8_check {
namespace {

// Rows are written in this column order. checkPercentage takes its numbers in the same order, but
// checkAbsolute takes the value before the reference, so its arguments and the row text must be
// matched with care.
constexpr const char *kHeader = "name,check,scale,reference,value,limit";
constexpr const char *kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
constexpr const char *kEnd = "  </testsuite>\n</testsuites>\n";

TEST(JunitReport, CountsComeFirstThenOneTestCaseARow) {
  const CheckResult passed = checkPercentage(10, 5, 5.1, 1.5);
  // The value is off by 1.56, which is 15.6 % of 10; it rounds to a deviation of 16 %, above the
  // limit of 15 %.
  const CheckResult failedPercentage = checkPercentage(10, 5, 6.56, 15);
  // The difference is taken after rounding to seven significant digits: 123456789 becomes
  // 123456800, so the report states 100 and not 89.
  const CheckResult failedAbsolute = checkAbsolute(123456789, 123456700, 0);
  CapturedReport report(makeJunitReport);
  ASSERT_EQ(report.begin(kHeader), "");
  report.record({2, "supply voltage,percent,10,5,5.1,1.5", Verdict::kPass, &passed});
  report.record({3, "gain,percent,10,5,6.56,15", Verdict::kFail, &failedPercentage});
  report.record({4, "count,abs,,123456700,123456789,0", Verdict::kFail, &failedAbsolute});
  // An error row has no check result, so the pointer is null and the message supplies the text of
  // the error element.
  report.record({5, " ,abs,,x,1,1", Verdict::kError, nullptr, "reference 'x' is not a number"});
  report.record({7, "\"open,abs", Verdict::kError, nullptr, "a quoted field has no closing quote on its line", false});
  EXPECT_TRUE(report.finish());
  // The totals stand in the opening testsuite tag, ahead of the test cases, yet are known only
  // once the last record is in. The whole text is therefore compared after finish.
  EXPECT_EQ(report.output(),
            std::string(kDeclaration) +
                "  <testsuite name=\"data.csv\" tests=\"5\" failures=\"2\" errors=\"2\" skipped=\"0\">\n"
                "    <testcase classname=\"data.csv\" name=\"supply voltage (line 2)\"/>\n"
                "    <testcase classname=\"data.csv\" name=\"gain (line 3)\">\n"
                "      <failure message=\"limit 15 %, deviation 16 %, percentage 15.599999999999998\">"
                "gain,percent,10,5,6.56,15</failure>\n"
                "    </testcase>\n"
                "    <testcase classname=\"data.csv\" name=\"count (line 4)\">\n"
                "      <failure message=\"limit 0, deviation 100, difference 100\">"
                "count,abs,,123456700,123456789,0</failure>\n"
                "    </testcase>\n"
                // No name: the line names the row.
                "    <testcase classname=\"data.csv\" name=\"line 5\">\n"
                "      <error message=\"reference 'x' is not a number\"> ,abs,,x,1,1</error>\n"
                "    </testcase>\n"
                "    <testcase classname=\"data.csv\" name=\"line 7\">\n"
                "      <error message=\"a quoted field has no closing quote on its line\">&quot;open,abs</error>\n"
                "    </testcase>\n" +
                kEnd);
  EXPECT_EQ(report.warnings(), "");
}

// Every failure states the values that pass, as "passes for LOW ≤ value ≤
// HIGH", and the margin; the passing test cases stay as they are, so the
// window is asked for FAIL rows only.
TEST(JunitReport, FailuresStateTheValuesThatPassAndTheMargin) {
  const CheckResult absolute = checkAbsolute(4.9499995, 5, 0.05);
  // absoluteWindow takes the reference first and the value second, the reverse of checkAbsolute
  // above. The value lies one rounding step below the lower edge, hence the tiny negative margin.
  const RecordWindow absoluteEdges = absoluteWindow(5, 4.9499995, 0.05);
  const CheckResult percentage = checkPercentage(10, 5, 6.56, 15);
  const RecordWindow percentageEdges = percentageWindow(10, 5, 6.56, 15);
  // Even a deviation of 0 is above a limit of -1, so the window is empty and the message has
  // neither edges nor a margin.
  const CheckResult none = checkAbsolute(1, 1, -1);
  const RecordWindow noneEdges = absoluteWindow(1, 1, -1);
  const CheckResult notANumber = checkAbsolute(NAN, 1, 1);
  // The edges follow from reference and limit alone, so a NaN value still gets a window of about 0
  // to 2; just the margin becomes nan.
  const RecordWindow notANumberEdges = absoluteWindow(1, NAN, 1);
  const CheckResult passed = checkAbsolute(5.01, 5, 0.05);
  const RecordWindow passedEdges = absoluteWindow(5, 5.01, 0.05);
  struct Case {
    TestRecord record;
    std::string testCase;
  };
  // The records take the addresses of the results and windows above, which must therefore outlive
  // this array.
  const Case cases[] = {
      {{2, "a,abs,,5,4.9499995,0.05", Verdict::kFail, &absolute, "", true, &absoluteEdges},
       "<failure message=\"limit 0.05, deviation 0.050000999999999962, difference -0.050000999999999962; "
       "passes for 4.9499995000000006 \xE2\x89\xA4 value \xE2\x89\xA4 5.0500004999999994; margin "
       "-8.8817841970012523e-16\">"},
      {{3, "b,percent,10,5,6.56,15", Verdict::kFail, &percentage, "", true, &percentageEdges},
       // 15 % of 10 is 1.5, and deviations below 15.5 % pass.
       "<failure message=\"limit 15 %, deviation 16 %, percentage 15.599999999999998; passes for "
       "3.4500000000000002 \xE2\x89\xA4 value \xE2\x89\xA4 6.5499999999999998; margin -0.0099999999999997868\">"},
      {{4, "c,abs,,1,1,-1", Verdict::kFail, &none, "", true, &noneEdges},
       "<failure message=\"limit -1, deviation 0, difference 0; no value passes\">"},
      {{5, "d,abs,,1,nan,1", Verdict::kFail, &notANumber, "", true, &notANumberEdges},
       "<failure message=\"limit 1, deviation nan, difference nan; passes for -1.0000004999999998e-09 "
       "\xE2\x89\xA4 value \xE2\x89\xA4 2.0000004999999996; margin nan\">"},
      {{6, "e,abs,,5,5.01,0.05", Verdict::kPass, &passed, "", true, &passedEdges},
       "<testcase classname=\"data.csv\" name=\"e (line 6)\"/>"},
  };
  for (const Case &c : cases) {
    CapturedReport report(makeJunitReport);
    ASSERT_EQ(report.begin(kHeader), "");
    EXPECT_FALSE(report.writer().writesWindow(Verdict::kPass));
    EXPECT_TRUE(report.writer().writesWindow(Verdict::kFail));
    report.record(c.record);
    EXPECT_TRUE(report.finish());
    // Only the fragment for this row is sought. For the passing row it ends in "/>", which shows
    // that the window it was given left no child element behind.
    EXPECT_NE(report.output().find(c.testCase), std::string::npos) << report.output();
  }
}

TEST(JunitReport, TheNameColumnIsFoundIgnoringCase) {
  const CheckResult passed = checkAbsolute(1, 1, 0);
  struct Case {
    std::string header;
    std::string row;
    std::string name;
  };
  // The column may stand anywhere and its header may be quoted, but the whole name must match:
  // "names" does not count, and the row falls back to its line number.
  const Case cases[] = {
      {"check,scale,reference,value,limit", "abs,,1,1,0", "line 2"},
      {"check,scale,reference,value,limit,Name", "abs,,1,1,0,offset", "offset (line 2)"},
      {"\"NAME\",check,scale,reference,value,limit", "\"a \"\"b\"\"\",abs,,1,1,0", "a &quot;b&quot; (line 2)"},
      {"names,check,scale,reference,value,limit", "offset,abs,,1,1,0", "line 2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.header);
    CapturedReport report(makeJunitReport);
    ASSERT_EQ(report.begin(c.header), "");
    report.record({2, c.row, Verdict::kPass, &passed});
    EXPECT_TRUE(report.finish());
    EXPECT_NE(report.output().find("<testcase classname=\"data.csv\" name=\"" + c.name + "\"/>"), std::string::npos)
        << report.output();
  }
}

// XML 1.0 holds no control character, not even as a reference, and no
// U+FFFE or U+FFFF.
TEST(JunitReport, TextIsEscapedAndMadeUtf8) {
  const CheckResult failed = checkAbsolute(2, 1, 0);
  CapturedReport report(makeJunitReport, "a&b\xFF.csv");
  ASSERT_EQ(report.begin(kHeader), "");
  report.record({2, "\"<a> & 'b'\t\n\x1B\x7F\xEF\xBF\xBE\xEF\xBF\xBF\",abs,,1,2,0", Verdict::kFail, &failed});
  // The lone byte FF and the cut-off sequence E2 82 are not UTF-8. Each becomes one U+FFFD, so the
  // two bytes of the latter share a single replacement.
  report.record({3, "\xC3\xA4\xFF,abs,,1,x\xE2\x82,0", Verdict::kError, nullptr, "value 'x\xE2\x82' is not a number"});
  EXPECT_TRUE(report.finish());
  const std::string source = "a&amp;b\xEF\xBF\xBD.csv";
  EXPECT_EQ(report.output(),
            std::string(kDeclaration) + "  <testsuite name=\"" + source +
                "\" tests=\"2\" failures=\"1\" errors=\"1\" skipped=\"0\">\n"
                "    <testcase classname=\"" +
                source +
                "\" name=\"&lt;a&gt; &amp; 'b'\\x09\\x0A\\x1B\\x7F\\uFFFE\\uFFFF (line 2)\">\n"
                "      <failure message=\"limit 0, deviation 1, difference 1\">"
                "&quot;&lt;a&gt; &amp; 'b'\\x09\\x0A\\x1B\\x7F\\uFFFE\\uFFFF&quot;,abs,,1,2,0</failure>\n"
                "    </testcase>\n"
                "    <testcase classname=\"" +
                source +
                "\" name=\"\xC3\xA4\xEF\xBF\xBD (line 3)\">\n"
                "      <error message=\"value 'x\xEF\xBF\xBD' is not a number\">"
                "\xC3\xA4\xEF\xBF\xBD,abs,,1,x\xEF\xBF\xBD,0</error>\n"
                "    </testcase>\n" +
                kEnd);
  EXPECT_EQ(report.warnings(),
            "tavrel8-check: a&b\xFF.csv: warning: the file name has bytes that are not UTF-8, written as U+FFFD\n"
            "tavrel8-check: a&b\xFF.csv:3: warning: bytes that are not UTF-8 are written as U+FFFD\n");
}

TEST(JunitReport, NoHeaderTakenNoReport) {
  CapturedReport report(makeJunitReport);
  // Without begin, finish still succeeds and writes nothing, not even the XML declaration.
  EXPECT_TRUE(report.finish());
  EXPECT_EQ(report.output(), "");
}

// More test cases than one piece of the copy out of the temporary file.
TEST(JunitReport, ManyTestCasesAreCopiedWhole) {
  const CheckResult passed = checkAbsolute(1, 1, 0);
  CapturedReport report(makeJunitReport);
  ASSERT_EQ(report.begin(kHeader), "");
  // At 56 bytes or more a test case, this makes over a megabyte of text.
  constexpr unsigned long long kRows = 20000;
  std::string cases;
  for (unsigned long long line = 2; line < 2 + kRows; ++line) {
    report.record({line, "r" + std::to_string(line) + ",abs,,1,1,0", Verdict::kPass, &passed});
    cases += "    <testcase classname=\"data.csv\" name=\"r" + std::to_string(line) + " (line " + std::to_string(line) +
             ")\"/>\n";
  }
  EXPECT_TRUE(report.finish());
  EXPECT_EQ(report.output(), std::string(kDeclaration) + "  <testsuite name=\"data.csv\" tests=\"" +
                                 std::to_string(kRows) + "\" failures=\"0\" errors=\"0\" skipped=\"0\">\n" + cases +
                                 kEnd);
}

TEST(Reports, AReportThatCannotBeWrittenWholeSaysSo) {
  // A stream open only for reading takes no write.
  const char *path = "reports_test_read_only.csv";
  // The file has to exist before it can be opened for reading, so an empty one is made first.
  std::FILE *created = std::fopen(path, "wb");
  ASSERT_NE(created, nullptr);
  std::fclose(created);
  const CheckResult passed = checkAbsolute(1, 1, 0);
  for (const ReportFactory factory : {makeJsonLines, makeJunitReport}) {
    std::FILE *readOnly = std::fopen(path, "rb");
    ASSERT_NE(readOnly, nullptr);
    {
      // The inner block ends the writer, the diagnostics and the output before the stream they use
      // is closed.
      Output out(readOnly);
      Diagnostics diagnostics(stderr, &out);
      std::unique_ptr<ReportWriter> writer = factory(out, diagnostics, "data.csv");
      std::vector<Field> columns;
      splitFields(kHeader, columns);
      const CsvForm form;
      // begin still returns no error on this stream; the failed write is expected from finish and
      // error.
      ASSERT_EQ(writer->begin(Header{kHeader, columns, form}), "");
      writer->record(TestRecord(2, "a,abs,,1,1,0", Verdict::kPass, &passed).checked());
      EXPECT_FALSE(writer->finish(BatchSummary{}));
      EXPECT_NE(writer->error(), 0);
    }
    std::fclose(readOnly);
  }
  std::remove(path);
}

}  // namespace
}  // namespace tavrel8_check
