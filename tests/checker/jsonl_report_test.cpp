/*
 * Checks the JSON Lines reports by comparing their complete output, byte for byte, with the lines
 * expected. Results and windows come from the library's own functions and reach a CapturedReport,
 * built on makeJsonLines or makeExplainedJsonLines, inside a TestRecord. begin comes before the
 * records and returns an empty string when it accepts the header, or else the reason it does not.
 * Together the tests fix the order of the keys, the form of numbers JSON cannot hold, what an
 * ERROR row carries, the window's keys, which column names clash and what becomes of bytes that
 * are not UTF-8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "captured_report.h"
#include "checks.h"

namespace tavrel8_check {
namespace {

constexpr const char *kHeader = "name,check,scale,reference,value,limit";

TEST(JsonLinesReport, EachRowIsOneObjectOfColumnsVerdictAndResults) {
  const CheckResult passed = checkAbsolute(1.23456789, 1.2345, 0.0001);
  // The deviation is 100, not 89: rounded to seven significant digits the two numbers are
  // 123456700 and 123456800.
  const CheckResult belowReference = checkAbsolute(123456700, 123456789, 0);
  // Both round to 1, so this passes even at a limit of 0, and the difference keeps its sign as -0.
  const CheckResult signedZero = checkAbsolute(1.00000001, 1.00000002, 0);
  const CheckResult notANumber = checkAbsolute(NAN, 1, 1);
  const CheckResult infinite = checkAbsolute(-INFINITY, 1, 1);
  // 1.56 on a scale of 10 is 15.6 percent, above the limit of 15. The deviation's text rounds it
  // to 16, while the percentage key keeps the full double.
  const CheckResult failedPercentage = checkPercentage(10, 5, 6.56, 15);
  // A difference divided by a scale of zero: the percentage is infinite, and the library's text
  // for it is ">100.0".
  const CheckResult zeroScale = checkPercentage(0, 1, 2, 1);
  struct Case {
    TestRecord record;
    std::string json;
  };
  // Each record gives its line number, text, verdict and result, then where needed the message and
  // whether the text was split. An absolute check has the keys deviation and difference, a
  // percentage its percentage and the two texts. An ERROR row has no result; it carries the
  // message and its text as read instead. The numbers come from the result, not from the text: the
  // last case pairs the text "1,1,0" with signedZero and gets its -0.
  const Case cases[] = {
      {{2, "reference resistor,abs,,1.2345,1.23456789,0.0001", Verdict::kPass, &passed},
       R"({"line":2,"record":{"name":"reference resistor","check":"abs","scale":"","reference":"1.2345",)"
       R"("value":"1.23456789","limit":"0.0001"},"verdict":"PASS","deviation":6.8000000000179028e-05,)"
       R"("difference":6.8000000000179028e-05})"},
      // Whole numbers keep a point, so that they read back as doubles.
      {{3, "count,abs,,123456789,123456700,0", Verdict::kFail, &belowReference},
       R"({"line":3,"record":{"name":"count","check":"abs","scale":"","reference":"123456789",)"
       R"("value":"123456700","limit":"0"},"verdict":"FAIL","deviation":100.0,"difference":-100.0})"},
      // A value below a reference it rounds to: the difference is -0.
      {{4, "tiny,abs,,1.00000002,1.00000001,0", Verdict::kPass, &signedZero},
       R"({"line":4,"record":{"name":"tiny","check":"abs","scale":"","reference":"1.00000002",)"
       R"("value":"1.00000001","limit":"0"},"verdict":"PASS","deviation":0.0,"difference":-0.0})"},
      // JSON has no NaN and no infinity: strings stand for them.
      {{5, "nan,abs,,1,nan,1", Verdict::kFail, &notANumber},
       R"({"line":5,"record":{"name":"nan","check":"abs","scale":"","reference":"1","value":"nan",)"
       R"("limit":"1"},"verdict":"FAIL","deviation":"nan","difference":"nan"})"},
      {{6, "low,abs,, 1 ,-inf,1", Verdict::kFail, &infinite},
       R"({"line":6,"record":{"name":"low","check":"abs","scale":"","reference":"1","value":"-inf",)"
       R"("limit":"1"},"verdict":"FAIL","deviation":"inf","difference":"-inf"})"},
      // The library's texts as it writes them, padding included.
      {{7, "gain,percent,10,5,6.56,15", Verdict::kFail, &failedPercentage},
       R"({"line":7,"record":{"name":"gain","check":"percent","scale":"10","reference":"5","value":"6.56",)"
       R"("limit":"15"},"verdict":"FAIL","percentage":15.599999999999998,"limit_text":"    15",)"
       R"("deviation_text":"     16"})"},
      {{8, "zero,percent,0,1,2,1", Verdict::kFail, &zeroScale},
       R"({"line":8,"record":{"name":"zero","check":"percent","scale":"0","reference":"1","value":"2",)"
       R"("limit":"1"},"verdict":"FAIL","percentage":"inf","limit_text":"   1.0","deviation_text":">100.0"})"},
      // A short record: the columns it has.
      {{9, "short,abs,,1,2", Verdict::kError, nullptr, "the row has 5 fields, the header 6"},
       R"({"line":9,"record":{"name":"short","check":"abs","scale":"","reference":"1","value":"2"},)"
       R"("verdict":"ERROR","message":"the row has 5 fields, the header 6","text":"short,abs,,1,2"})"},
      // A long one: the header's columns, the rest in its text.
      {{10, "long,abs,,1,2,3,extra", Verdict::kError, nullptr, "the row has 7 fields, the header 6"},
       R"({"line":10,"record":{"name":"long","check":"abs","scale":"","reference":"1","value":"2","limit":"3"},)"
       R"("verdict":"ERROR","message":"the row has 7 fields, the header 6","text":"long,abs,,1,2,3,extra"})"},
      // One that could not be split: no record, its line as read.
      {{11, "bad,abs,,\"1,2,3", Verdict::kError, nullptr, "a quoted field has no closing quote on its line", false},
       R"({"line":11,"record":null,"verdict":"ERROR","message":"a quoted field has no closing quote on its line",)"
       R"("text":"bad,abs,,\"1,2,3"})"},
      // Doubled quotes of a quoted field undone; a quote in one that is not
      // quoted kept.
      {{12, R"( "a ""quoted"" name" ,abs,,1,ab"c,1)", Verdict::kError, nullptr, R"(value 'ab"c' is not a number)"},
       R"({"line":12,"record":{"name":"a \"quoted\" name","check":"abs","scale":"","reference":"1",)"
       R"("value":"ab\"c","limit":"1"},"verdict":"ERROR","message":"value 'ab\"c' is not a number",)"
       R"("text":" \"a \"\"quoted\"\" name\" ,abs,,1,ab\"c,1"})"},
      // Control characters escaped, DEL too; backslashes doubled.
      {{13, "\"two\nlines\r\ttab\x1B\x01\x7F\\\",abs,,1,1,0", Verdict::kPass, &signedZero},
       R"({"line":13,"record":{"name":"two\nlines\r\ttab\u001b\u0001\u007f\\","check":"abs","scale":"",)"
       R"("reference":"1","value":"1","limit":"0"},"verdict":"PASS","deviation":0.0,"difference":-0.0})"},
  };
  CapturedReport report(makeJsonLines);
  // An ASSERT, since the records below mean nothing without an accepted header: its columns name
  // the keys of each record object.
  ASSERT_EQ(report.begin(kHeader), "");
  std::string expected;
  for (const Case &c : cases) {
    report.record(c.record);
    expected += c.json + "\n";
  }
  EXPECT_TRUE(report.finish());
  EXPECT_EQ(report.output(), expected);
  // Control bytes such as \x01 and DEL are valid UTF-8, so they are escaped without a warning.
  EXPECT_EQ(report.warnings(), "");
}

// The window's keys after the results; null where there is no such number
// (no value passes), and none for an ERROR row, which has no results.
TEST(JsonLinesReport, WithWindowsEachCheckedRowHasLowHighAndMargin) {
  const CheckResult failed = checkAbsolute(4.9499995, 5, 0.05);
  // Mind the order of arguments: absoluteWindow takes the reference first, checkAbsolute the
  // value. The low edge is 4.9499995000000006, so this value is just outside and its margin is
  // about -8.9e-16.
  const RecordWindow failedWindow = absoluteWindow(5, 4.9499995, 0.05);
  const CheckResult passed = checkPercentage(10, 5, 5.1, 1.55);
  // The edges lie 0.165 from the reference, not 0.155: the limit 1.55 is written as 1.6, and
  // deviations up to 1.65 percent still round to that. The margin is the distance to the nearer
  // edge, here 5.165 - 5.1 = 0.065.
  const RecordWindow passedWindow = percentageWindow(10, 5, 5.1, 1.55);
  // A deviation is never below zero, so a limit of -1 lets no value pass, not even the reference
  // itself. There are then no edges, and all three keys are null.
  const CheckResult none = checkAbsolute(1, 1, -1);
  const RecordWindow noneWindow = absoluteWindow(1, 1, -1);
  const CheckResult notANumber = checkAbsolute(NAN, 1, 1);
  // The edges depend on the reference and the limit alone, so a NaN value still gets low and high
  // as numbers; the margin is the string "nan".
  const RecordWindow notANumberWindow = absoluteWindow(1, NAN, 1);
  const CheckResult everyValue = checkAbsolute(-INFINITY, 0, INFINITY);
  // The value sits on the infinite low edge. Subtracting one infinity from the other would give
  // NaN, but the margin is to be 0.
  const RecordWindow everyValueWindow = absoluteWindow(0, -INFINITY, INFINITY);
  const CheckResult zero = checkAbsolute(0, 0, 0);
  const RecordWindow zeroWindow = absoluteWindow(0, 0, 0);
  struct Case {
    TestRecord record;
    std::string json;
  };
  // The last member of a record is its window. The ERROR row gives none and must come out without
  // the three keys, not with nulls in them.
  const Case cases[] = {
      {{2, "a,abs,,5,4.9499995,0.05", Verdict::kFail, &failed, "", true, &failedWindow},
       R"({"line":2,"record":{"name":"a","check":"abs","scale":"","reference":"5","value":"4.9499995",)"
       R"("limit":"0.05"},"verdict":"FAIL","deviation":0.050000999999999962,"difference":-0.050000999999999962,)"
       R"("low":4.9499995000000006,"high":5.0500004999999994,"margin":-8.8817841970012523e-16})"},
      {{3, "b,percent,10,5,5.1,1.55", Verdict::kPass, &passed, "", true, &passedWindow},
       R"({"line":3,"record":{"name":"b","check":"percent","scale":"10","reference":"5","value":"5.1",)"
       R"("limit":"1.55"},"verdict":"PASS","percentage":0.99999999999999645,"limit_text":"   1.6",)"
       R"("deviation_text":"    1.0","low":4.8350000000000009,"high":5.1649999999999991,)"
       R"("margin":0.064999999999999503})"},
      {{4, "c,abs,,1,1,-1", Verdict::kFail, &none, "", true, &noneWindow},
       R"({"line":4,"record":{"name":"c","check":"abs","scale":"","reference":"1","value":"1","limit":"-1"},)"
       R"("verdict":"FAIL","deviation":0.0,"difference":0.0,"low":null,"high":null,"margin":null})"},
      {{5, "d,abs,,1,nan,1", Verdict::kFail, &notANumber, "", true, &notANumberWindow},
       R"({"line":5,"record":{"name":"d","check":"abs","scale":"","reference":"1","value":"nan","limit":"1"},)"
       R"("verdict":"FAIL","deviation":"nan","difference":"nan","low":-1.0000004999999998e-09,)"
       R"("high":2.0000004999999996,"margin":"nan"})"},
      {{6, "e,abs,,0,-inf,inf", Verdict::kPass, &everyValue, "", true, &everyValueWindow},
       R"({"line":6,"record":{"name":"e","check":"abs","scale":"","reference":"0","value":"-inf","limit":"inf"},)"
       R"("verdict":"PASS","deviation":"inf","difference":"-inf","low":"-inf","high":"inf","margin":0.0})"},
      // The sign of a zero edge kept.
      {{7, "f,abs,,0,0,0", Verdict::kPass, &zero, "", true, &zeroWindow},
       R"({"line":7,"record":{"name":"f","check":"abs","scale":"","reference":"0","value":"0","limit":"0"},)"
       R"("verdict":"PASS","deviation":0.0,"difference":0.0,"low":-0.0,"high":0.0,"margin":0.0})"},
      {{8, "g,abs,,x,1,1", Verdict::kError, nullptr, "reference 'x' is not a number"},
       R"({"line":8,"record":{"name":"g","check":"abs","scale":"","reference":"x","value":"1","limit":"1"},)"
       R"("verdict":"ERROR","message":"reference 'x' is not a number","text":"g,abs,,x,1,1"})"},
  };
  CapturedReport report(makeExplainedJsonLines);
  ASSERT_EQ(report.begin(kHeader), "");
  // writesWindow tells whether this report uses a window for a row of the given verdict; here it
  // does for both, as a passed row has a margin as well.
  EXPECT_TRUE(report.writer().writesWindow(Verdict::kPass));
  EXPECT_TRUE(report.writer().writesWindow(Verdict::kFail));
  std::string expected;
  for (const Case &c : cases) {
    report.record(c.record);
    expected += c.json + "\n";
  }
  EXPECT_TRUE(report.finish());
  EXPECT_EQ(report.output(), expected);

  // The plain report answers no for both verdicts, and does so before any header was given.
  CapturedReport plain(makeJsonLines);
  EXPECT_FALSE(plain.writer().writesWindow(Verdict::kPass));
  EXPECT_FALSE(plain.writer().writesWindow(Verdict::kFail));
}

// Keys are compared as they would be written: after blanks and quotes are taken off and bytes that
// are not UTF-8 are replaced. A clash is found in begin, before there is any record.
TEST(JsonLinesReport, ColumnNamesAreTheHeadersContentAndEachAppearsOnce) {
  {
    // Names that differ in letter case or quoting are different keys.
    CapturedReport report(makeJsonLines);
    // The doubled quotes are undone, so the key is Note "1", escaped again in the JSON. An empty
    // name is a key like any other as long as it appears once.
    ASSERT_EQ(report.begin(R"(check,scale,reference,value,limit,"Note ""1""",Note,note,"")"), "");
    const CheckResult result = checkAbsolute(1, 1, 0);
    report.record({2, "abs,,1,1,0,a,b,c,d", Verdict::kPass, &result});
    EXPECT_EQ(report.output(),
              R"({"line":2,"record":{"check":"abs","scale":"","reference":"1","value":"1","limit":"0",)"
              R"("Note \"1\"":"a","Note":"b","note":"c","":"d"},"verdict":"PASS","deviation":0.0,"difference":0.0})"
              "\n");
  }
  struct Case {
    std::string header;
    std::string message;
  };
  // The message names the column as the header has it, not as JSON would write it: in the last
  // case it shows the byte \xFE of the second column, although the clash is between two U+FFFD.
  const Case cases[] = {
      {"check,scale,reference,value,limit,note,note",
       "column 'note' appears twice in the header, which a JSON object cannot hold"},
      // The same content, quoted once.
      {"check,scale,reference,value,limit,\"note\", note ",
       "column 'note' appears twice in the header, which a JSON object cannot hold"},
      {"check,scale,reference,value,limit,,", "column '' appears twice in the header, which a JSON object cannot hold"},
      // Different bytes that are not UTF-8 both become U+FFFD.
      {"check,scale,reference,value,limit,\xFF,\xFE",
       "column '\xFE' appears twice in the header, which a JSON object cannot hold"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.header);
    CapturedReport report(makeJsonLines);
    EXPECT_EQ(report.begin(c.header), c.message);
  }
}

TEST(JsonLinesReport, BytesThatAreNotUtf8BecomeReplacementCharactersWithOneWarningARecord) {
  // The second argument is the input's name, which the warnings begin with. Its own non-ASCII
  // letter is valid UTF-8 and has to come through unchanged.
  CapturedReport report(makeJsonLines, "m\xC3\xA4ssungen.csv");
  ASSERT_EQ(report.begin("name\xFF,check,scale,reference,value,limit"), "");
  const CheckResult result = checkAbsolute(1, 1, 0);
  report.record({3, "Widerstand \xC3\xA4,abs,,1,1,0", Verdict::kPass, &result});
  // \xC3 should be followed by a continuation byte; as "(" is none, \xC3 alone is replaced and "("
  // is kept. \xE2\x82 is a three-byte sequence cut short and becomes one U+FFFD, not two. The
  // name, the value, the message and the text all hold such bytes, yet the record gets a single
  // warning.
  report.record({4, "\xC3(\xFF,abs,,1,x\xE2\x82,0", Verdict::kError, nullptr, "value 'x\xE2\x82' is not a number"});
  EXPECT_TRUE(report.finish());
  EXPECT_EQ(report.output(),
            "{\"line\":3,\"record\":{\"name\xEF\xBF\xBD\":\"Widerstand \xC3\xA4\",\"check\":\"abs\",\"scale\":\"\","
            "\"reference\":\"1\",\"value\":\"1\",\"limit\":\"0\"},\"verdict\":\"PASS\",\"deviation\":0.0,"
            "\"difference\":0.0}\n"
            "{\"line\":4,\"record\":{\"name\xEF\xBF\xBD\":\"\xEF\xBF\xBD(\xEF\xBF\xBD\",\"check\":\"abs\","
            "\"scale\":\"\",\"reference\":\"1\",\"value\":\"x\xEF\xBF\xBD\",\"limit\":\"0\"},\"verdict\":\"ERROR\","
            "\"message\":\"value 'x\xEF\xBF\xBD' is not a number\","
            "\"text\":\"\xEF\xBF\xBD(\xEF\xBF\xBD,abs,,1,x\xEF\xBF\xBD,0\"}\n");
  // The header's warning has no line number; the record's has the 4 it was given, although it is
  // the second record here.
  EXPECT_EQ(report.warnings(),
            "tavrel8-check: m\xC3\xA4ssungen.csv: warning: the header has bytes that are not UTF-8, written as U+FFFD\n"
            "tavrel8-check: m\xC3\xA4ssungen.csv:4: warning: bytes that are not UTF-8 are written as U+FFFD\n");
}

}  // namespace
}  // namespace tavrel8_check
