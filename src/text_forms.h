// The fixed-width forms of the percentage check's two texts, as printf
// format strings of a count of units of the limit's second digit. Every form
// is right-aligned: its texts have one length whatever the count.
#ifndef TAVREL8_TEXT_FORMS_H
#define TAVREL8_TEXT_FORMS_H

namespace tavrel8 {

// What a form's conversions print: the count's two digits, the count, or
// minus the count (a negative form spends its leading blank on the sign).
enum class FormArguments { kTensAndUnits, kCount, kMinusCount, kNone };

struct TextForm {
  const char *format;
  FormArguments arguments;
};

struct FormArgumentValues {
  int first;
  int second;
};

constexpr FormArgumentValues argumentValues(FormArguments arguments, int count) {
  switch (arguments) {
    case FormArguments::kTensAndUnits:
      return {count / 10, count % 10};
    case FormArguments::kCount:
      return {count, 0};
    case FormArguments::kMinusCount:
      return {-count, 0};
    case FormArguments::kNone:
      break;
  }
  return {0, 0};
}

// The limit: count (0 to 100) units of 10^(exponent - 1), by exponent from
// -4 to 1. Exponent 0 gives tens of 10 only for the count 100: "  10.0".
inline constexpr int kFirstFixedLimitExponent = -4;
inline constexpr int kLastFixedLimitExponent = 1;
inline constexpr int kFixedLimitExponents = kLastFixedLimitExponent - kFirstFixedLimitExponent + 1;
inline constexpr TextForm kLimitForms[kFixedLimitExponents] = {
    {"0.000%d%d", FormArguments::kTensAndUnits},  // -4: "0.00015"
    {"0.00%d%d", FormArguments::kTensAndUnits},   // -3: "0.0015"
    {" 0.0%d%d", FormArguments::kTensAndUnits},   // -2: " 0.015"
    {"  0.%d%d", FormArguments::kTensAndUnits},   // -1: "  0.15"
    {"%4d.%d", FormArguments::kTensAndUnits},     // 0: "   1.5"
    {"%6d", FormArguments::kCount},               // 1: "    15"
};

// The largest limit count: 995 to 999 as three digits round half up to 100.
inline constexpr int kCarriedLimitCount = 100;

// The deviation: count (0 to 99) units of 10^decade, by decade from -5 to 1,
// positive and negative. Decade 1 stands for every decade above 0, the
// overflow, which shows no count.
inline constexpr int kFirstFixedDeviationDecade = -5;
inline constexpr int kOverflowDeviationDecade = 1;
inline constexpr int kFixedDeviationDecades = kOverflowDeviationDecade - kFirstFixedDeviationDecade + 1;
inline constexpr int kDeviationCounts = 100;
inline constexpr TextForm kDeviationForms[2][kFixedDeviationDecades] = {
    {
        // positive
        {" 0.000%d%d", FormArguments::kTensAndUnits},  // -5: " 0.00015"
        {" 0.00%d%d", FormArguments::kTensAndUnits},   // -4: " 0.0015"
        {"  0.0%d%d", FormArguments::kTensAndUnits},   // -3: "  0.015"
        {"   0.%d%d", FormArguments::kTensAndUnits},   // -2: "   0.15"
        {" %4d.%d", FormArguments::kTensAndUnits},     // -1: "    1.5"
        {" %6d", FormArguments::kCount},               // 0: "     15"
        {">100.0", FormArguments::kNone},              // 1 and above
    },
    {
        // negative
        {"-0.000%d%d", FormArguments::kTensAndUnits},  // -5: "-0.00015"
        {"-0.00%d%d", FormArguments::kTensAndUnits},   // -4: "-0.0015"
        {" -0.0%d%d", FormArguments::kTensAndUnits},   // -3: " -0.015"
        {"  -0.%d%d", FormArguments::kTensAndUnits},   // -2: "  -0.15"
        {"  -%d.%d", FormArguments::kTensAndUnits},    // -1: "  -1.5", also "  -0.5"
        {"%6d", FormArguments::kMinusCount},           // 0: "   -15", and 0 as "     0"
        {"> -100.0", FormArguments::kNone},            // 1 and above
    },
};

}  // namespace tavrel8

#endif  // TAVREL8_TEXT_FORMS_H
