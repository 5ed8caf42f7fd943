// Every target answers the recorded inputs exactly as recorded on x86-64
// Linux: verdicts, deviation bits and texts (tests/recorded/results.txt,
// written by scripts/record-results).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "recorded/results_file.h"
#include "support/exact_print.h"

namespace tavrel8_test {
namespace {

// Enough differences to see a pattern, few enough to read.
constexpr int kReportedDifferences = 10;

std::string describe(const AbsoluteAnswer &answer) {
  char bits[24];
  // Sixteen zero-padded digits are the form in which the results file holds a double, so a
  // reported answer can be searched for there: a deviation of 1.0 gives 3ff0000000000000.
  std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(answer.deviationBits));
  return "verdict " + std::to_string(answer.verdict) + " deviation " + bits + " " +
         exact(fromBits(answer.deviationBits));
}

std::string describe(const PercentageAnswer &answer) {
  return "verdict " + std::to_string(answer.verdict) + " " + quoted(answer.limitText.c_str()) + " " +
         quoted(answer.deviationText.c_str());
}

class RecordedResults : public ::testing::Test {
 protected:
  // Serves both checks, since each answer type has its own operator== and describe overload. A
  // difference is reported without ending the test, so the remaining records are still compared.
  template <typename Record, typename Answer>
  void expectRecorded(const RecordedSet &set, const Record &record, const Answer &answer) {
    ++checked_;
    if (answer == record.answer) return;
    // The count is raised before the cap is tested, so it stays complete when the messages stop:
    // the eleventh difference makes it 11, prints nothing, and still reaches the final
    // expectation.
    if (++differences_ > kReportedDifferences) return;
    ADD_FAILURE() << "line " << record.line << " (" << set.name << "): " << tavrel8_test::describe(record.input) << ": "
                  << describe(answer) << ", recorded " << describe(record.answer);
  }

  long long checked_ = 0;
  long long differences_ = 0;
};

TEST_F(RecordedResults, EveryTargetAnswersAsRecorded) {
  const RecordedFile file = readRecordedFile(TAVREL8_RECORDED_RESULTS);
  ASSERT_TRUE(file.error.empty()) << file.error;
  // The comparison below would pass trivially on a set that is absent or lacks one kind of record,
  // so these names are required first. Sets with other names are compared too.
  for (const char *name : {"generated", "boundaries", "special values"}) {
    bool found = false;
    for (const RecordedSet &set : file.sets)
      found = found || (set.name == name && !set.absolute.empty() && !set.percentage.empty());
    EXPECT_TRUE(found) << "no set \"" << name << "\" with records of both checks";
  }
  for (const RecordedSet &set : file.sets) {
    for (const AbsoluteRecord &record : set.absolute) expectRecorded(set, record, answerAbsolute(record.input));
    for (const PercentageRecord &record : set.percentage) expectRecorded(set, record, answerPercentage(record.input));
  }
  std::printf("%lld recorded inputs checked, %lld answered differently\n", checked_, differences_);
  EXPECT_EQ(differences_, 0);
}

}  // namespace
}  // namespace tavrel8_test
