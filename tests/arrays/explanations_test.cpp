// The companion's explanations through its shared library, as the Python
// module calls them: the header's examples, the length returned, and a
// buffer too small, absent or of no size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tavrel8_math_arrays.h"

namespace {

std::string explainAbs(double value, double reference, double limit) {
  char text[TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY];
  const std::int64_t length = tavrel8MathArrays_explainAbs(value, reference, limit, text, sizeof text);
  EXPECT_EQ(length, static_cast<std::int64_t>(std::strlen(text)));
  return text;
}

std::string explainPercent(double scale, double reference, double value, double limit) {
  char text[TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY];
  const std::int64_t length = tavrel8MathArrays_explainPercent(scale, reference, value, limit, text, sizeof text);
  EXPECT_EQ(length, static_cast<std::int64_t>(std::strlen(text)));
  return text;
}

TEST(ArrayExplanations, CarryTheHeadersExampleLines) {
  const std::string abs = explainAbs(4.9499995, 5, 0.05);
  EXPECT_NE(abs.find("\nvalue rounded to seven significant digits (exact ties go to even): 4.949999\n"),
            std::string::npos)
      << abs;
  EXPECT_NE(abs.find("\n0.05000099999999996 > 0.05000000005000001: FAIL\n"), std::string::npos) << abs;
  const std::string percent = explainPercent(10, 5, 5.16, 1.5);
  EXPECT_NE(percent.find("\nlimit rounded to two significant digits: 15 units of 0.1 % (the first decimal)\n"
                         "deviation rounded half up at that place: 16 units\n16 > 15: FAIL\n"),
            std::string::npos)
      << percent;
  EXPECT_EQ(percent.back(), '\n');
}

// The whole length is returned whatever room there is; what is written is
// the text's beginning, terminated, within the room.
TEST(ArrayExplanations, CutShortOrNotWrittenStillCountTheWholeText) {
  const std::string whole = explainAbs(1.1, 1.0, 0.1);
  const auto length = static_cast<std::int64_t>(whole.size());
  struct Room {
    std::int64_t capacity;
    bool buffer;
    std::string written;  // what the buffer holds after the call
  };
  const Room rooms[] = {
      {1, true, ""},                                      // room for the terminator only
      {11, true, whole.substr(0, 10)},                    // cut short
      {length, true, whole.substr(0, whole.size() - 1)},  // one byte short
      {length + 1, true, whole},                          // just fits
      {0, true, "untouched"},                             // no room: nothing written
      {-5, true, "untouched"},                            // a negative capacity is no room
      {100, false, ""},                                   // no buffer
  };
  for (const Room &room : rooms) {
    char buffer[TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY];
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(tavrel8MathArrays_explainAbs(1.1, 1.0, 0.1, room.buffer ? buffer : nullptr, room.capacity), length)
        << room.capacity;
    if (room.buffer) {
      EXPECT_EQ(std::string(buffer), room.written) << room.capacity;
    }
  }
  char small[8];
  EXPECT_GT(tavrel8MathArrays_explainPercent(10, 5, 5.1, 1.5, small, sizeof small), 100);
  EXPECT_EQ(std::strlen(small), sizeof small - 1);
}

}  // namespace
