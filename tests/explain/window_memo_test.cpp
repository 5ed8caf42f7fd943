#include "window_memo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ieee_double.h"
#include "pass_window.h"

namespace tavrel8_explain {
namespace {

void expectSameWindow(const PassWindow &got, const PassWindow &expected) {
  EXPECT_EQ(got.any, expected.any);
  EXPECT_EQ(tavrel8::bitsOfDouble(got.low), tavrel8::bitsOfDouble(expected.low));
  EXPECT_EQ(tavrel8::bitsOfDouble(got.high), tavrel8::bitsOfDouble(expected.high));
}

// Rows in the order a log has them: runs that repeat, inputs that differ in
// one of them only, and the two zeros, whose windows are the same.
TEST(WindowMemo, EveryRowGetsTheWindowOfItsOwnInputs) {
  const double rows[][3] = {
      // scale (NAN: an abs row), reference, limit
      {NAN, 5, 0.05}, {NAN, 5, 0.05}, {10, 5, 1.55}, {NAN, 5, 0.05},  {10, 5, 1.55},    {NAN, 5, 0.5},    {NAN, 6, 0.5},
      {20, 5, 1.55},  {20, 6, 1.55},  {20, 6, 1.5},  {NAN, 0.0, 0.0}, {NAN, -0.0, 0.0}, {NAN, 0.0, -0.0}, {10, -0.0, 1},
      {10, 0.0, 1},   {NAN, 1, -1},   {NAN, NAN, 1}, {NAN, 1, NAN},   {NAN, 1, 1},      {NAN, 1, NAN},
  };
  WindowMemo memo;
  for (const auto &row : rows) {
    SCOPED_TRACE(testing::Message() << row[0] << ' ' << row[1] << ' ' << row[2]);
    if (std::isnan(row[0])) {
      expectSameWindow(memo.absolute(row[1], row[2]), absolutePassWindow(row[1], row[2]));
    } else {
      expectSameWindow(memo.percentage(row[0], row[1], row[2]), percentagePassWindow(row[0], row[1], row[2]));
    }
  }
}

}  // namespace
}  // namespace tavrel8_explain
