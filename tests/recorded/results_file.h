// The recorded results: inputs, each double as its bit pattern, with what the
// library answered for them on x86-64 Linux. Every target's suite must
// answer exactly so, which a differential test on one machine cannot show:
// its C-library oracle runs on the same processor as the library.
//
// One record a line, in named sets:
//   set generated
//   abs VALUE REFERENCE LIMIT VERDICT DEVIATION
//   pct SCALE REFERENCE VALUE LIMIT VERDICT "LIMIT TEXT" "DEVIATION TEXT"
//   end RECORDS
// with every double as 16 hexadecimal digits of its bits, so that reading
// the file needs no decimal conversion and keeps signs and NaN payloads;
// lines starting with # are comments. The closing count tells a cut file.
#ifndef TAVREL8_TESTS_RECORDED_RESULTS_FILE_H
#define TAVREL8_TESTS_RECORDED_RESULTS_FILE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/generated_inputs.h"

namespace tavrel8_test {

struct AbsoluteAnswer {
  int verdict;
  std::uint64_t deviationBits;
  bool operator==(const AbsoluteAnswer &other) const {
    return verdict == other.verdict && deviationBits == other.deviationBits;
  }
};

struct PercentageAnswer {
  int verdict;
  std::string limitText, deviationText;
  bool operator==(const PercentageAnswer &other) const {
    return verdict == other.verdict && limitText == other.limitText && deviationText == other.deviationText;
  }
};

// What the library answers, through the public header.
AbsoluteAnswer answerAbsolute(const AbsoluteInput &in);
PercentageAnswer answerPercentage(const PercentageInput &in);

struct AbsoluteRecord {
  int line;
  AbsoluteInput input;
  AbsoluteAnswer answer;
};

struct PercentageRecord {
  int line;
  PercentageInput input;
  PercentageAnswer answer;
};

struct RecordedSet {
  std::string name;
  std::vector<AbsoluteRecord> absolute;
  std::vector<PercentageRecord> percentage;
};

struct RecordedFile {
  std::vector<RecordedSet> sets;
  std::string error;  // empty when the whole file was read
};

RecordedFile readRecordedFile(const char *path);

// Writers of the same lines, for the program that records them.
void writeSet(std::FILE *out, const char *name);
void writeAbsolute(std::FILE *out, const AbsoluteInput &in, const AbsoluteAnswer &answer);
void writePercentage(std::FILE *out, const PercentageInput &in, const PercentageAnswer &answer);
void writeEnd(std::FILE *out, long long records);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_RECORDED_RESULTS_FILE_H
