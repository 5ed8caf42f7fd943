// Writes the recorded results to standard output (scripts/record-results
// keeps them in tests/recorded/results.txt): the inputs of three sets and
// what the library answers for them here. Run on x86-64 Linux; every other
// target checks its own answers against the file (recorded_results_test).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "recorded/results_file.h"
#include "support/boundary_inputs.h"
#include "support/exact_print.h"
#include "support/generated_inputs.h"

namespace tavrel8_test {
namespace {

// The first inputs of the differential test's two streams: enough to reach
// every text form many times over (the differential test counts them), few
// enough for a file of a few megabytes.
constexpr int kGeneratedPerCheck = 10000;
// Every 100003rd seven-digit exact tie (a prime stride, about 1200 of the
// 1.2e8), every 7th three- and two-digit one (about 2700 of 19000), and
// every 13th text-form edge (about 4000 of 51000).
constexpr std::uint64_t kSevenDigitTieStride = 100003;
constexpr std::uint64_t kShortTieStride = 7;
constexpr std::size_t kTextFormEdgeStride = 13;
// The nearest neighbours of a tie: where a wrong decision shows first.
constexpr int kTieNeighbourUlps = 1;

// Doubles by their bits: the places where processors may differ (the sign
// and payload of a NaN, signalling or quiet; subnormals; the extremes) and a
// few ordinary values to combine them with.
constexpr std::uint64_t kSpecialBits[] = {
    0x0000000000000000,  // +0
    0x8000000000000000,  // -0
    0x7ff0000000000000,  // +inf
    0xfff0000000000000,  // -inf
    0x7ff8000000000000,  // the default quiet NaN
    0xfff8000000000000,  // the same, negative
    0x7ff80000deadbeef,  // quiet NaN with a payload
    0xfffc000000000abc,  // negative quiet NaN with a payload
    0x7ff0000000000001,  // signalling NaN
    0xfff4000000000123,  // negative signalling NaN with a payload
    0x0000000000000001,  // the smallest subnormal
    0x800fffffffffffff,  // the largest subnormal, negative
    0x0010000000000000,  // the smallest normal
    0x7fefffffffffffff,  // the largest double
    0xffefffffffffffff,  // its negative
    0x3ff0000000000000,  // 1
    0xbff8000000000000,  // -1.5
    0x4014000000000000,  // 5
    0x4059000000000000,  // 100
    0x3eef75104d551d69,  // 1.5e-05: a limit whose deviation takes the exponential form
};
// All of them in each of four arguments would be 160000 calls: the
// percentage grid takes these ten (by index into kSpecialBits), 10^4 calls.
constexpr int kPercentageGridIndices[] = {0, 1, 2, 3, 7, 8, 10, 13, 15, 19};

class Recorder {
 public:
  void set(const char *name) { writeSet(stdout, name); }
  void absolute(const AbsoluteInput &in) {
    writeAbsolute(stdout, in, answerAbsolute(in));
    ++records_;
  }
  void percentage(const PercentageInput &in) {
    writePercentage(stdout, in, answerPercentage(in));
    ++records_;
  }
  long long records() const { return records_; }

 private:
  long long records_ = 0;
};

void recordGenerated(Recorder &record) {
  record.set("generated");
  InputGenerator absoluteInputs(kDefaultSeed);
  for (int i = 0; i < kGeneratedPerCheck; ++i) record.absolute(absoluteInputs.absoluteInput());
  InputGenerator percentageInputs(kDefaultSeed + 1);
  for (int i = 0; i < kGeneratedPerCheck; ++i) record.percentage(percentageInputs.percentageInput());
}

// The differential test's boundary sweeps, thinned.
void recordBoundaries(Recorder &record) {
  record.set("boundaries");
  bool negative = false;
  forEachExactTie(7, kSevenDigitTieStride, [&](double tie) {
    for (const double value : withNeighbours(tie, kTieNeighbourUlps)) {
      record.absolute({negative ? -value : value, 0.0, 0.0});
      negative = !negative;
    }
  });
  InputGenerator generate(kDefaultSeed + 2);
  for (const double tie : nearTiesAtEveryExponent(7, 1, generate)) {
    for (const double value : withNeighbours(tie, kTieNeighbourUlps)) record.absolute({value, -tie, 0.0});
  }
  for (const double edge : sevenDigitDecadeEdges()) record.absolute({edge, 0.0, 0.0});

  for (const int digits : {3, 2}) {
    forEachExactTie(digits, kShortTieStride, [&](double tie) { record.percentage({100.0, 0.0, tie, tie}); });
    for (const double tie : nearTiesAtEveryExponent(digits, 1, generate)) {
      const double limit = std::pow(10.0, std::floor(std::log10(tie)));
      record.percentage({100.0, 0.0, tie, tie});
      record.percentage({100.0, 0.0, tie, limit});
      record.percentage({100.0, 0.0, -tie, limit});
    }
  }
  const std::vector<PercentageInput> edges = textFormEdges();
  for (std::size_t i = 0; i < edges.size(); i += kTextFormEdgeStride) record.percentage(edges[i]);
}

// Every combination of special values as arguments, and each special value
// in each argument of an ordinary call.
void recordSpecialValues(Recorder &record) {
  record.set("special values");
  for (const std::uint64_t value : kSpecialBits) {
    for (const std::uint64_t reference : kSpecialBits) {
      for (const std::uint64_t limit : kSpecialBits) {
        record.absolute({fromBits(value), fromBits(reference), fromBits(limit)});
      }
    }
  }
  for (const int scale : kPercentageGridIndices) {
    for (const int reference : kPercentageGridIndices) {
      for (const int value : kPercentageGridIndices) {
        for (const int limit : kPercentageGridIndices) {
          record.percentage({fromBits(kSpecialBits[scale]), fromBits(kSpecialBits[reference]),
                             fromBits(kSpecialBits[value]), fromBits(kSpecialBits[limit])});
        }
      }
    }
  }
  // The header's typical call, and one whose deviation takes the exponential form.
  const PercentageInput ordinaryCalls[] = {{10.0, 5.0, 5.1, 1.5}, {100.0, 0.0, 1.2e-6, 1.5e-5}};
  for (const std::uint64_t bits : kSpecialBits) {
    const double special = fromBits(bits);
    for (const PercentageInput &ordinary : ordinaryCalls) {
      for (double PercentageInput::*argument : {&PercentageInput::scale, &PercentageInput::reference,
                                                &PercentageInput::value, &PercentageInput::limitPercent}) {
        PercentageInput in = ordinary;
        in.*argument = special;
        record.percentage(in);
      }
    }
  }
}

}  // namespace
}  // namespace tavrel8_test

int main() {
  using namespace tavrel8_test;
  std::puts("# Inputs, each double as the 16 hexadecimal digits of its bits, and the results of");
  std::puts("# tavrel8_math for them on x86-64 Linux, which every target must give exactly.");
  std::puts("# Written by scripts/record-results; tests/recorded/results_file.h has the format.");
  Recorder record;
  recordGenerated(record);
  recordBoundaries(record);
  recordSpecialValues(record);
  writeEnd(stdout, record.records());
  // A lost write must not leave a file that looks complete.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::perror("tavrel8_record_results: writing the results");
    return 1;
  }
  return 0;
}
