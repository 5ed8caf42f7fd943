// The checker's decisions, run as a shell runs it on a real file, against
// the explain layer's own: over random readings (a fixed seed) under every
// rule with random uncertainties, guard factors and accuracy
// specifications, the batch's decision, verdict and limits, and the
// decision `explain` states and exits with, are those decideAbsolute and
// decidePercentage give at the limits absoluteDecisionLimits and
// percentageDecisionLimits set, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "accuracy_specification.h"
#include "csv.h"
#include "decision.h"
#include "numbers.h"

namespace tavrel8_check {
namespace {

using namespace tavrel8_explain;

constexpr DecisionRule kRules[] = {DecisionRule::kSimple, DecisionRule::kGuardedAcceptance,
                                   DecisionRule::kGuardedRejection, DecisionRule::kNonBinary};
// The same rows go through twelve runs, four rules by three guard factors. With one row in 15
// explained, that is 20 explain processes a run and 240 in all.
constexpr int kRows = 300;
// One row in this many is explained too: a process each.
constexpr int kExplainedEvery = 15;

// Round-trip text, so that the program started by the shell reads back the very double the test
// computes with; a shorter form would break the bit-for-bit comparison.
std::string text(double number) {
  char buffer[kRoundTripCapacity];
  return std::string(formatRoundTrip(number, buffer));
}

// The exit status and standard output of a shell command.
struct Ran {
  // -1 if the pipe could not be opened or the command did not exit normally, for instance when a
  // signal ended it.
  int status;
  std::string out;
};

Ran runShell(const std::string &command) {
  std::FILE *pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr) << command;
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  // Only after the pipe has been read to its end: pclose waits for the command, and closing early
  // could cut it off while it still writes.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// scale has a meaning for percentages only and specification only where fromSpecification is set;
// otherwise they keep their initial values. The combination is not part of a reading, since it
// changes from run to run.
struct Reading {
  bool absolute;
  double scale, reference, value, limit, uncertainty;
  bool fromSpecification;
  AccuracySpecification specification;  // givenLimit is limit
};

// Uncertainties from none to ones larger than the limits, and readings
// spread over every zone around them.
Reading randomReading(std::mt19937_64 &generator) {
  // The array comes in by reference, so sizeof still sees its full length.
  const auto pick = [&](auto const &choices) { return choices[generator() % (sizeof choices / sizeof choices[0])]; };
  // The top 53 bits of the generator's number, scaled by 2 to the power -53: a multiple of that
  // step from 0 up to but not including 1, which a double holds exactly.
  const auto unit = [&] { return static_cast<double>(generator() >> 11) * 0x1p-53; };
  static constexpr double kUncertainties[] = {0.0, 0.0001, 0.001, 0.004, 0.02, 0.05, 0.3, 1e300};
  Reading reading{};
  reading.absolute = generator() % 2 == 0;
  reading.reference = (unit() - 0.5) * 20.0;
  reading.uncertainty = pick(kUncertainties);
  if (reading.absolute) {
    static constexpr double kLimits[] = {0.0, 0.01, 0.05, 0.5};
    reading.limit = pick(kLimits);
    reading.fromSpecification = generator() % 3 == 0;
    if (reading.fromSpecification) {
      static constexpr double kPercents[] = {0.0, 0.05, 0.5, 2.0};
      reading.specification.percentOfReference = pick(kPercents);
      reading.specification.percentOfRange = pick(kPercents);
      reading.specification.range = 20.0;
      reading.specification.offset = pick(kLimits);
      // accuracyLimit is handed the specification alone, so the row's own limit has to travel
      // inside it.
      reading.specification.givenLimit = reading.limit;
    }
    // The value lands at most one and a half spreads from the reference: a limit of 0.05 gives a
    // spread of 0.06 and readings up to 0.09 away, on both sides of the limit. The added 0.01
    // keeps readings apart from the reference when the limit is 0.
    const double spread = reading.fromSpecification ? 0.2 : reading.limit + 0.01;
    reading.value = reading.reference + (unit() - 0.5) * 3.0 * spread;
  } else {
    static constexpr double kScales[] = {1.0, 10.0, 200.0};
    static constexpr double kLimits[] = {0.15, 1.5, 15.0};
    reading.scale = pick(kScales);
    reading.limit = pick(kLimits);
    // The limit is a percentage of the scale: 1.5 at scale 10 is 0.15, so the value lies up to
    // 0.225 from the reference.
    reading.value = reading.reference + (unit() - 0.5) * 3.0 * reading.limit * reading.scale / 100.0;
  }
  return reading;
}

// The row of the batch's input, in the header's columns.
std::string row(const Reading &r) {
  const auto spec = [&](double term) { return r.fromSpecification ? text(term) : std::string(); };
  // A zero limit beside a specification is left empty, so that a missing limit is tried too; it
  // must count the same as the givenLimit of 0 that expected works with.
  return std::string(r.absolute ? "abs," : "percent,") + (r.absolute ? "" : text(r.scale)) + "," + text(r.reference) +
         "," + text(r.value) + "," + (r.fromSpecification && r.limit == 0.0 ? "" : text(r.limit)) + "," +
         text(r.uncertainty) + "," + spec(r.specification.percentOfReference) + "," +
         spec(r.specification.percentOfRange) + "," + spec(r.specification.range) + "," + spec(r.specification.offset);
}

struct Expected {
  DecisionLimits limits;
  DecisionVerdict verdict;
  // The row's own limit, or the one accuracyLimit derives from the specification; compared with
  // the limit_used column for absolute rows.
  double limitUsed;
};

// Asks the explain layer directly, in this process, for what both commands must report. The guard
// band comes first, then the limits the rule sets with it, then the verdict at those limits.
Expected expected(const Reading &r, DecisionRule rule, double factor, AccuracyCombination combination) {
  const double guardBand = guardBandWidth(r.uncertainty, factor);
  if (!r.absolute) {
    const DecisionLimits limits = percentageDecisionLimits(rule, r.scale, r.limit, guardBand);
    return {limits, decidePercentage(limits, r.scale, r.reference, r.value), r.limit};
  }
  // A copy, because the same reading is used again in later runs under the other combination.
  AccuracySpecification specification = r.specification;
  specification.combination = combination;
  const double limit = r.fromSpecification ? accuracyLimit(r.reference, specification).limit : r.limit;
  const DecisionLimits limits = absoluteDecisionLimits(rule, limit, guardBand);
  return {limits, decideAbsolute(limits, r.value, r.reference), limit};
}

// The explain command for the reading, its options in full.
std::string explainCommand(const Reading &r, DecisionRule rule, double factor, AccuracyCombination combination) {
  // Single quotes keep the shell from splitting a program path that has blanks in it.
  std::string command = std::string("'") + TAVREL8_CHECK_PROGRAM + "' explain --decision-rule " +
                        std::string(decisionRuleName(rule)) + " --guard-factor " + text(factor) + " --uncertainty " +
                        text(r.uncertainty);
  if (r.fromSpecification) {
    command += " --combine " + std::string(accuracyCombinationName(combination)) + " --percent-of-reference " +
               text(r.specification.percentOfReference) + " --percent-of-range " +
               text(r.specification.percentOfRange) + " --range " + text(r.specification.range) + " --offset " +
               text(r.specification.offset);
  }
  // The "--" ends the options, so that a negative number such as -3.5 is not taken for one. The
  // two checks order their numbers differently: abs takes the value before the reference, percent
  // takes the scale, the reference and then the value.
  if (r.absolute) return command + " abs -- " + text(r.value) + " " + text(r.reference) + " " + text(r.limit);
  return command + " percent -- " + text(r.scale) + " " + text(r.reference) + " " + text(r.value) + " " + text(r.limit);
}

// A field that is no number fails the test here but does not stop it.
double numberOf(std::string_view field) {
  const ParsedNumber parsed = parseNumber(field);
  EXPECT_EQ(parsed.problem, NumberProblem::kNone) << field;
  return parsed.value;
}

// Any NaN matches any other, as only a NaN differs from itself. The sign bits are compared because
// == holds 0 and -0 equal.
bool sameDouble(double a, double b) {
  return (a != a && b != b) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST(DecisionAgreement, BatchExplainAndTheExplainLayerDecideAlike) {
  std::mt19937_64 generator(20261225);
  std::vector<Reading> readings;
  std::string input =
      "check,scale,reference,value,limit,uncertainty,percent_of_reference,percent_of_range,range,offset\n";
  for (int i = 0; i < kRows; ++i) {
    readings.push_back(randomReading(generator));
    input += row(readings.back()) + "\n";
  }
  const std::string path = testing::TempDir() + "tavrel8_decision_agreement.csv";
  // The stream is a temporary, closed at the end of this statement, so the whole file is written
  // before the first command reads it.
  std::ofstream(path, std::ios::binary) << input;
  static constexpr double kFactors[] = {0.0, 1.0, 2.5};
  int run = 0;
  for (const DecisionRule rule : kRules) {
    for (const double factor : kFactors) {
      // Odd runs take the sum and even ones the maximum. As there are three factors, an odd
      // number, each factor meets both combinations: 0.0 comes with the sum under the first rule
      // and with the maximum under the second.
      const AccuracyCombination combination = ++run % 2 ? AccuracyCombination::kSum : AccuracyCombination::kMax;
      SCOPED_TRACE(std::string(decisionRuleName(rule)) + ", guard factor " + text(factor) + ", " +
                   std::string(accuracyCombinationName(combination)));
      const Ran batch = runShell(std::string("'") + TAVREL8_CHECK_PROGRAM + "' batch --quiet --decision-rule " +
                                 std::string(decisionRuleName(rule)) + " --guard-factor " + text(factor) +
                                 " --combine " + std::string(accuracyCombinationName(combination)) + " '" + path + "'");
      std::istringstream lines(batch.out);
      std::string line;
      std::getline(lines, line);
      std::vector<Field> fields;
      splitFields(line, fields);
      // Copied into strings, since line and fields are both reused for each row below.
      std::vector<std::string> names;
      for (const Field &field : fields) names.emplace_back(field.text);
      // Columns are found by the names in the batch's own header, so the checks below do not
      // depend on their order.
      const auto column = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
      };
      bool anyFailed = false;
      for (int i = 0; i < kRows; ++i) {
        ASSERT_TRUE(std::getline(lines, line)) << "row " << i;
        splitFields(line, fields);
        ASSERT_EQ(fields.size(), names.size()) << line;
        // The batch writes its rows in the order of its input, so row i answers reading i.
        const Reading &r = readings[i];
        const Expected want = expected(r, rule, factor, combination);
        SCOPED_TRACE(line);
        EXPECT_EQ(fields[column("decision")].text, decisionName(want.verdict.decision));
        EXPECT_EQ(fields[column("verdict")].text, want.verdict.passed ? "PASS" : "FAIL");
        anyFailed = anyFailed || !want.verdict.passed;
        const std::string_view acceptance = fields[column("acceptance_limit")].text;
        // The field is empty exactly when no value can be accepted; there is then no number to
        // compare.
        EXPECT_EQ(!acceptance.empty(), want.limits.acceptsAny);
        if (want.limits.acceptsAny) {
          EXPECT_TRUE(sameDouble(numberOf(acceptance), want.limits.acceptance));
        }
        EXPECT_TRUE(sameDouble(numberOf(fields[column("rejection_limit")].text), want.limits.rejection));
        if (r.absolute) {
          EXPECT_TRUE(sameDouble(numberOf(fields[column("limit_used")].text), want.limitUsed));
        }
        if (i % kExplainedEvery != 0) continue;
        const Ran explained = runShell(explainCommand(r, rule, factor, combination));
        EXPECT_EQ(explained.status, want.verdict.passed ? 0 : 1);
        // The leading newline ties the statement to the start of a line, and the text after the
        // name keeps a decision from matching as the beginning of a longer one.
        const std::string stated = "\ndecision: " + std::string(decisionName(want.verdict.decision)) + ", as the value";
        // A plain check states its verdict alone.
        if (rule != DecisionRule::kSimple || r.uncertainty != 0.0) {
          EXPECT_NE(explained.out.find(stated), std::string::npos) << explained.out;
        }
      }
      // One failed row is enough for exit status 1; the other rows do not change it.
      EXPECT_EQ(batch.status, anyFailed ? 1 : 0);
    }
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tavrel8_check
