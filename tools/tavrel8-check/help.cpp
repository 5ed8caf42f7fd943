/*
 * Holds the help texts of the command line as constant character arrays, one general and one for
 * each command. Most of each is a raw string, printed as laid out here, line breaks and leading
 * blanks included. The option sections that commands share are macros because adjacent literals
 * are joined when compiling, which named constants are not. They are ordinary literals with
 * escaped quotes: the specification's text contains a closing parenthesis followed by a quote,
 * which would end a raw string of the form used here. The examples quote real output, so a change
 * in number formatting or in wording has to be carried over to them.
 */
#include "help.h"

namespace tavrel8_check {

// The options every single-check command takes, each help listing them:
// one text, so that the four say the same.
#define TAVREL8_CHECK_DECISION_OPTIONS                                             \
  "Decision under measurement uncertainty (the terms of ILAC-G8):\n"               \
  "  --uncertainty U           the expanded uncertainty of VALUE, in its units\n"  \
  "                            (0); a negative or NaN one is refused\n"            \
  "  --guard-factor F          the guard band w = F * U (1); F >= 0\n"             \
  "  --decision-rule RULE      simple (the default): the check's verdict, U\n"     \
  "                            ignored; guarded-acceptance: a pass must be\n"      \
  "                            proven, at the acceptance limit LIMIT - w;\n"       \
  "                            guarded-rejection: a fail must be proven, at the\n" \
  "                            rejection limit LIMIT + w; non-binary: pass,\n"     \
  "                            conditional pass, conditional fail or fail, and\n"  \
  "                            only a pass is counted as passed. A value that\n"   \
  "                            passes at LIMIT - w is a pass, one that passes\n"   \
  "                            at LIMIT but not there a conditional pass, one\n"   \
  "                            that fails at LIMIT but passes at LIMIT + w a\n"    \
  "                            conditional fail, one that fails there too a\n"     \
  "                            fail; a guard band of LIMIT or more accepts no\n"   \
  "                            value\n"

// The options of an accuracy specification, for the absolute check.
#define TAVREL8_CHECK_SPECIFICATION_OPTIONS                                         \
  "Accuracy specification (abs only; LIMIT may then be left out, and is\n"          \
  "added to the specification's limit when given):\n"                               \
  "  --percent-of-reference P  the term (|REFERENCE| * P) / 100\n"                  \
  "  --percent-of-range P      the term (|R| * P) / 100, of\n"                      \
  "  --range R                 the instrument's range\n"                            \
  "  --offset O                the term O, absolute (counts * resolution)\n"        \
  "  --combine sum|max         their sum ((a + b) + c, as \"+-(a + b + c)\" in a\n" \
  "                            datasheet), or the largest of them (\"whichever\n"   \
  "                            is greater\") (sum)\n"

// The summary of all commands; the details are left to each command's own text. Its window example
// shows the effect of rounding before comparing: 1.2346005 is more than 0.0001 above 1.2345 as
// written, yet it passes, because at seven significant digits it becomes 1.2346, whose difference
// is the limit itself. The low edge, 1.2343995, becomes 1.2344 in the same way. The blanks inside
// the quoted percent texts belong to the output, six characters for the limit and seven for the
// deviation, and must survive any reflowing. The exit statuses are what scripts rely on, so 1 for
// a failed check stays distinct from 2 for an error.
const char kGeneralHelp[] =
    R"(Usage: tavrel8-check abs VALUE REFERENCE LIMIT
       tavrel8-check abs DECISION-OPTION... VALUE REFERENCE [LIMIT]
       tavrel8-check percent SCALE REFERENCE VALUE LIMIT
       tavrel8-check window abs REFERENCE LIMIT
       tavrel8-check window percent SCALE REFERENCE LIMIT
       tavrel8-check explain abs VALUE REFERENCE LIMIT
       tavrel8-check explain percent SCALE REFERENCE VALUE LIMIT
       tavrel8-check batch [OPTION]... [FILE]
       tavrel8-check COMMAND --help
       tavrel8-check --help | --version

Checks measured values against their limits with the tavrel8_math library.

  abs      Is |VALUE - REFERENCE| within LIMIT, both values rounded to seven
           significant digits first? Prints the verdict and the deviation,
           exactly (read back, it gives the same double):
             PASS deviation=6.8000000000179028e-05
  percent  Is the deviation of VALUE from REFERENCE, in percent of SCALE,
           within LIMIT percent? Prints the verdict and the library's texts
           of the limit and of the deviation:
             PASS limit="   1.5" deviation="    1.0"
  window   Which values pass the check of REFERENCE, LIMIT (and SCALE)?
           Prints the lowest and the highest of them:
             low=1.2343995 high=1.2346005
  explain  Why did the check pass or fail? Prints its decision step by step:
           the rounded values, the counts compared, the texts' forms, the
           window of values that pass and how far the value is from its edge.
  batch    Checks every record of a CSV file and writes it with its results.

Every command also decides under measurement uncertainty: --uncertainty U,
--guard-factor F and --decision-rule simple, guarded-acceptance,
guarded-rejection or non-binary (batch: an uncertainty column); and abs
takes its limit from an instrument's accuracy specification,
--percent-of-reference, --percent-of-range with --range, --offset and
--combine sum|max (batch: columns of these names, underscores for dashes).
See each command's --help.

Numbers are decimal (1.5, -2e-3, +7) or inf, infinity, nan and nan(...) in
any case, with a sign or none, read exactly and the same in every locale;
nothing may stand before or after them, and a finite number beyond the range
of a double (1e999), or one too small to tell from zero (1e-999), is an
error. An argument that reads as a number is a number, not an option:
negative numbers need no '--', which ends the options all the same.

Exit status: 0 when every check passed (under a decision rule: was counted
as passed), 1 when some check failed (window: when no value passes), 2 on a
usage or input error, or when the output could not be written.
)";

const char kAbsoluteHelp[] =
    R"(Usage: tavrel8-check abs [--] VALUE REFERENCE LIMIT
       tavrel8-check abs DECISION-OPTION... [--] VALUE REFERENCE [LIMIT]

Is |VALUE - REFERENCE| within LIMIT? VALUE and REFERENCE are first rounded to
seven significant digits as the C library prints them: a value exactly
halfway goes to the even digit (1234568.5 and 1234567.5 both to 1234568),
where a spreadsheet's ROUND goes up. LIMIT is widened by one part in a
thousand million. Prints the verdict and the deviation |rounded VALUE -
rounded REFERENCE| with 17 significant digits, which read back give the same
double; a NaN deviation prints as nan:

  $ tavrel8-check abs 1.23456789 1.2345 0.0001
  PASS deviation=6.8000000000179028e-05
  $ tavrel8-check abs 123456789 123456700 0
  FAIL deviation=100

With a decision option the line adds the decision and the limits it was
judged at, each the shortest number that reads back as it; the verdict is
PASS when the rule counts the decision as passed. U 0.004 against limit 0.05
gives the acceptance limit 0.046 and the rejection limit 0.054:

  $ tavrel8-check abs --decision-rule simple --uncertainty 0.004 5.052 5 0.05
  FAIL deviation=0.051999999999999602 decision="fail" acceptance_limit=0.05 rejection_limit=0.05 limit_used=0.05
  $ tavrel8-check abs --decision-rule guarded-acceptance --uncertainty 0.004 5.048 5 0.05
  FAIL deviation=0.048000000000000043 decision="conditional pass" acceptance_limit=0.046 rejection_limit=0.054000000000000006 limit_used=0.05
  $ tavrel8-check abs --decision-rule guarded-rejection --uncertainty 0.004 5.052 5 0.05
  PASS deviation=0.051999999999999602 decision="conditional fail" acceptance_limit=0.046 rejection_limit=0.054000000000000006 limit_used=0.05
  $ tavrel8-check abs --decision-rule non-binary --uncertainty 0.004 5.052 5 0.05
  FAIL deviation=0.051999999999999602 decision="conditional fail" acceptance_limit=0.046 rejection_limit=0.054000000000000006 limit_used=0.05

The limit +-(0.05 % of reading + 0.01 % of range + 2 mV) on the 20 V range
at 10 V, and the limit 5 W or 2 %, whichever is greater, at 100 W:

  $ tavrel8-check abs --percent-of-reference 0.05 --percent-of-range 0.01 --range 20 --offset 0.002 10.008 10
  PASS deviation=0.0079999999999991189 decision="pass" acceptance_limit=0.009000000000000001 rejection_limit=0.009000000000000001 limit_used=0.009000000000000001
  $ tavrel8-check abs --combine max --percent-of-reference 2 --offset 5 104 100
  PASS deviation=4 decision="pass" acceptance_limit=5 rejection_limit=5 limit_used=5

Numbers are decimal (1.5, -2e-3, +7) or inf, infinity, nan, nan(...) in any
case, read exactly; negative numbers need no '--'.

Options:
  -h, --help  print this help
  --          end the options

)" TAVREL8_CHECK_DECISION_OPTIONS "\n" TAVREL8_CHECK_SPECIFICATION_OPTIONS R"(
Exit status: 0 PASS, 1 FAIL, 2 a usage or number error, or output that could
not be written.
)";

// Joins in the decision section alone, since a specification applies to the absolute check only.
// The limit's second digit sets the place at which both numbers are compared: for 1.5 it is the
// first decimal, for 15 the units, so 6.56 against 5 on scale 10, 15.6 %, counts as 16 and fails
// at 15. Guarded limits move to the safe side at that same place, the acceptance limit down and
// the rejection limit up. That is why 5.15, at 1.5 %, is 15 units against 14 at the acceptance
// limit and fails there, but passes at the limit itself: a conditional pass.
const char kPercentageHelp[] =
    R"(Usage: tavrel8-check percent [--] SCALE REFERENCE VALUE LIMIT
       tavrel8-check percent DECISION-OPTION... [--] SCALE REFERENCE VALUE LIMIT

Is the deviation of VALUE from REFERENCE, in percent of SCALE, within LIMIT
percent? LIMIT is rounded to two significant digits, and the deviation
(VALUE - REFERENCE) * 100 / SCALE half up to the place of the limit's second
digit. Prints the verdict and the library's texts of the limit and of the
deviation, in double quotes to keep their leading blanks:

  $ tavrel8-check percent 10 5 5.1 1.5
  PASS limit="   1.5" deviation="    1.0"
  $ tavrel8-check percent 10 5 6.56 15
  FAIL limit="    15" deviation="     16"

A deviation of 10 % or more shows two significant digits ("     16"); one
that rounds to 100 or more at two digits shows ">100.0", or "> -100.0" below
-100 %; with a LIMIT of 99.95 or more every deviation does.

With a decision option the line adds the decision and the limits it was
judged at, in percent. The guard band is taken to percent of SCALE, w * 100
/ |SCALE|, and the limits handed to the check are the two-digit limits
nearest to LIMIT -+ that on the safe side, as the check rounds its limit to
two digits: U 0.004 of scale 10 is 0.04 %, and 1.5 % - 0.04 % = 1.46 % is
judged as 1.4 %, 1.54 % as 1.6 %:

  $ tavrel8-check percent --decision-rule guarded-acceptance --uncertainty 0.004 10 5 5.15 1.5
  FAIL limit="   1.5" deviation="    1.5" decision="conditional pass" acceptance_limit=1.4 rejection_limit=1.6

Numbers are decimal (1.5, -2e-3, +7) or inf, infinity, nan, nan(...) in any
case, read exactly; negative numbers need no '--'.

Options:
  -h, --help  print this help
  --          end the options

)" TAVREL8_CHECK_DECISION_OPTIONS R"(
Exit status: 0 PASS, 1 FAIL, 2 a usage or number error, or output that could
not be written.
)";

// The usage lines have no VALUE, because it is what the command solves for. Rounding widens the
// window by about half a unit of the seventh digit: with U 0.004 the acceptance limit is 0.046,
// and 5.0460005 still passes since it rounds to 5.046. In the last example the guard band equals
// the limit, 0.05, which leaves no acceptance limit at all, not one of zero, so even a value of
// exactly 5 is not counted as passed and the answer is none. That outcome has exit status 1, as a
// failed check has, and not the 2 of an error.
const char kWindowHelp[] =
    R"(Usage: tavrel8-check window abs [--] REFERENCE LIMIT
       tavrel8-check window percent [--] SCALE REFERENCE LIMIT
       tavrel8-check window DECISION-OPTION... abs [--] REFERENCE [LIMIT]
       tavrel8-check window DECISION-OPTION... percent [--] SCALE REFERENCE LIMIT

Which values pass 'tavrel8-check abs VALUE REFERENCE LIMIT' (or 'percent
SCALE REFERENCE VALUE LIMIT')? The values are rounded to seven significant
digits before the limit applies (and a percent LIMIT to two), so the window
is not simply REFERENCE +- LIMIT. Its values form one interval of doubles
around REFERENCE; window prints its lowest and its highest value, each as
the shortest number that reads back as the same double, found with the
library's own verdicts:

  $ tavrel8-check window abs 1.2345 0.0001
  low=1.2343995 high=1.2346005

Every value outside fails. When no value passes (a negative absolute limit,
a NaN reference), it prints none. An infinite absolute limit passes every
value, infinities included; a NaN absolute limit, a percent limit that
counts as zero (zero, negative, infinite, NaN) and a zero or NaN scale pass
only REFERENCE; a negative scale gives the window of its magnitude.

With a decision option, the window of the values the rule counts as passed:
those passing at the acceptance limit (guarded-acceptance, non-binary), at
the rejection limit (guarded-rejection), or at the limit (simple); none when
the guard band leaves no acceptance limit:

  $ tavrel8-check window abs --decision-rule guarded-acceptance --uncertainty 0.004 5 0.05
  low=4.9539995 high=5.0460005
  $ tavrel8-check window abs --decision-rule guarded-rejection --uncertainty 0.004 5 0.05
  low=4.9459995 high=5.0540005
  $ tavrel8-check window abs --decision-rule non-binary --uncertainty 0.05 5 0.05
  none

Numbers are read as for abs and percent; negative numbers need no '--'.

Options:
  -h, --help  print this help
  --          end the options

)" TAVREL8_CHECK_DECISION_OPTIONS "\n" TAVREL8_CHECK_SPECIFICATION_OPTIONS R"(
Exit status: 0 a window was found, 1 none, 2 a usage or number error, or
output that could not be written.
)";

// The absolute example sits right at an edge. 4.9499995 looks like a tie that would go to the even
// 4.950000, but the nearest double lies just below the halfway point, so it rounds to 4.949999 and
// fails. The next double up is the window's low edge, which makes the margin one step between
// doubles there, about 8.9e-16. In the percent example 5.155 would be 1.55 %, rounded half up to
// 16 units, so the window ends just below it and 5.16 lies about 0.005 outside. The minus,
// multiplication and comparison signs are not ASCII: the source has to be read as UTF-8.
const char kExplainHelp[] =
    R"(Usage: tavrel8-check explain abs [--] VALUE REFERENCE LIMIT
       tavrel8-check explain percent [--] SCALE REFERENCE VALUE LIMIT
       tavrel8-check explain DECISION-OPTION... abs [--] VALUE REFERENCE [LIMIT]
       tavrel8-check explain DECISION-OPTION... percent [--] SCALE REFERENCE VALUE LIMIT

Why did 'tavrel8-check abs' (or 'percent') pass or fail? Prints the check's
decision step by step, every number as the shortest text that reads back as
the same double, each taken from the library's own check:

  $ tavrel8-check explain abs 4.9499995 5 0.05
  absolute check of value 4.9499995 against reference 5, limit 0.05
  value rounded to seven significant digits (exact ties go to even): 4.949999
  reference rounded to seven significant digits: 5
  difference |4.949999 − 5| = 0.05000099999999996
  limit widened by 1.000000001: 0.05 × 1.000000001 = 0.05000000005000001
  0.05000099999999996 > 0.05000000005000001: FAIL
  pass window: 4.9499995000000006 ≤ value ≤ 5.0500004999999994
  margin: -8.881784197001252e-16, outside the window, below its low edge

  $ tavrel8-check explain percent 10 5 5.16 1.5
  percentage check of value 5.16 against reference 5, scale 10, limit 1.5 %
  percentage (5.16 − 5) × 100 / 10 = 1.6000000000000014 %
  limit rounded to two significant digits: 15 units of 0.1 % (the first decimal)
  deviation rounded half up at that place: 16 units
  16 > 15: FAIL
  limit text "   1.5": fixed, ending at the limit's place
  deviation text "    1.6": fixed, at the limit's place
  pass window: 4.845000000000001 ≤ value ≤ 5.154999999999999
  margin: -0.005000000000000782, outside the window, above its high edge

Where a text does not show a count (an exponential or overflow form, a
deviation reduced from 100 units or more), the explanation says what the
text shows and gives the check's verdict. The margin is how far the value may
move toward the nearer edge of the window before the verdict changes;
negative, how far outside the window it is.

With an accuracy specification the explanation first works out its terms
and the limit they combine to; with a rule other than simple or an
uncertainty it goes on to the guard band, the acceptance and the rejection
limit with the check's verdict at each, the decision and why, and the window
of the values the rule counts as passed with the margin to it (the percent
check's guarded limits with the two-digit limit chosen and why).

Numbers are read as for abs and percent; negative numbers need no '--'.

Options:
  -h, --help  print this help
  --          end the options

)" TAVREL8_CHECK_DECISION_OPTIONS "\n" TAVREL8_CHECK_SPECIFICATION_OPTIONS R"(
Exit status: 0 the check passed (under a decision rule: was counted as
passed), 1 it did not, 2 a usage or number error, or output that could not
be written.
)";

// Words the decision and specification options itself instead of joining in the shared sections,
// as here they act on columns and rows; a change to a rule's meaning has to be made in both
// places. The column names must match those the CSV report writes, and so must the empty cells: no
// acceptance limit when the guard band leaves none, no window when no value passes. The JUnit
// example is the failure explained in the explain help, but with 17 digits and not the shortest
// form, so 0.050000999999999962 here and 0.05000099999999996 there are the same double.
const char kBatchHelp[] =
    R"(Usage: tavrel8-check batch [OPTION]... [FILE]

Checks every record of the CSV file FILE (standard input without FILE, or
with -) and writes each with its results to standard output.

Input: records as in RFC 4180. A quoted field may hold the delimiter, doubled
quotes ("say ""x""") and line breaks; blanks around fields are ignored; lines
end in LF or CRLF; a UTF-8 byte order mark begins the CSV output too. Fields
are separated by commas, or by the delimiter that --delimiter or a first
line sep=; (as spreadsheets write it) names. The first record is a header naming the
columns check, scale, reference, value and limit, in any order and letter
case; scale may be missing when no row is percent; other columns are passed
through. check is abs or percent; scale is empty for abs. Blank lines and
records whose every field is empty (,,,,,) are skipped. A record may be up to
1 MiB long.

Decisions under measurement uncertainty (see 'tavrel8-check abs --help'):
optional columns
  uncertainty           the row's expanded uncertainty U (empty: 0); a
                        negative, NaN or unreadable one is an ERROR
  percent_of_reference  abs rows: the terms of an accuracy specification
  percent_of_range      (empty: 0), combined as --combine says; the limit
  range                 is then theirs with the limit cell, if not empty,
  offset                added to it. A row with an empty limit needs one of
                        them; on a percent row they must be empty
Each row is judged by --decision-rule (simple) with w = --guard-factor * U.
)
Output: each record as read, followed by the columns
  verdict         PASS, FAIL or ERROR
  deviation       abs rows: the deviation, exactly (%.17g)
  limit_text      percent rows: the library's texts, in double quotes
  deviation_text
  difference      abs rows: the deviation with the sign of value - reference
  percentage      percent rows: ((value - reference) * 100) / scale
  low, high       with --explain: the lowest and the highest value that
                  pass for the row's reference and limit (and scale), under
                  a rule those it counts as passed
  margin          with --explain: how far value may move toward the nearer
                  of them and still pass; negative, how far outside, when
                  it fails; nan for a NaN value
  decision        with --decision-rule or a column above: pass,
                  conditional pass, conditional fail or fail; verdict is
                  then PASS when the rule counts it as passed
  acceptance_limit, rejection_limit
                  the limits it was judged at (a percent row's in percent,
                  the two-digit limits handed to the check); the first
                  empty when the guard band leaves none
  limit_used      abs rows: the limit checked at, a specification's if any
  message         ERROR rows: what is wrong; empty for PASS and FAIL
in the input's delimiter, after its sep= line if it has one. Numbers are
exact, with the input's decimal mark; a NaN is nan. Lines end in LF. low,
high and margin are empty when no value passes, and in ERROR rows.

With --format jsonl, one JSON object a record: {"line":N,"record":{...},
"verdict":...} with the record's columns under their header names and the
results under deviation and difference, or percentage, limit_text and
deviation_text, or message, then decision, acceptance_limit (null when
none), rejection_limit and limit_used as for the CSV, and with --explain low,
high and margin after them (null when no value passes); NaN and infinities
are "nan", "inf", "-inf". With --format junit, a JUnit XML report: one test case a record,
named from a name column when there is one, FAIL a failure and ERROR an
error; a run that stops before its records (a bad header) or cannot read
them all is an error test case too. A failure's message gives the limit,
the deviation, and the values that pass with the margin, as in "limit 0.05,
deviation 0.050000999999999962, difference -0.050000999999999962; passes
for 4.9499995000000006 <= value <= 5.0500004999999994; margin
-8.8817841970012523e-16" (each <= the sign U+2264), or "no value passes".
Under a decision rule every failure's message begins with the decision
("conditional fail: limit 0.05, ...") and gives the acceptance and
rejection limits and the window of the values the rule counts as passed;
under non-binary a conditional pass passes, a conditional fail fails, a
conditional outcome that passes is stated in its test case's <system-out>,
and the suite's <system-out> counts the four outcomes, as the summary line
does ("...; 3 pass, 1 conditional pass, 1 conditional fail, 2 fail").

A bad record (the wrong number of fields, an unknown check, a number that
does not read completely) gets a message on standard error naming its first
line, the header's being 1, and the verdict ERROR with the message. It keeps
every field: one with fewer than the header says which are missing, one with
more keeps the rest in its message. A quote left open at the end of the
input costs that one record: its row is ERROR, with its first line in the
first column, and reading resumes at the next line. A record longer than
1 MiB, a quoted field that long included, is one ERROR row whose message
names its lines; reading resumes after its end, which for a quote left open
is the next quote. A header in another delimiter, in UTF-16, or with lines
ending in CR alone is named as such. When it is done, batch writes
  N rows: P PASS, F FAIL, E ERROR, S skipped
to standard error, S the blank lines and empty records (the tail only when
there are some).

Options:
  --format csv|jsonl|junit  the form of the output (csv)
  --junit FILE              also write a JUnit report of every record to FILE,
                            which it replaces only once the report is whole;
                            FILE may not be the input or the output
  --failures-only           write only FAIL and ERROR rows (and the header)
                            to standard output
  --explain                 add low, high and margin to csv and jsonl rows;
                            a row's window costs up to 128 checks, about
                            2 us, and nothing when the last row of its check
                            had the same reference and limit (and scale)
  --decision-rule RULE      simple, guarded-acceptance, guarded-rejection or
                            non-binary: how each row is decided (simple)
  --guard-factor F          the guard band w = F * U (1)
  --combine sum|max         how an accuracy specification's terms combine
                            (sum)
  --delimiter ,|;|tab       the fields' delimiter (,)
  --decimal-comma           numbers have a decimal comma (6,56); without it,
                            a number that has one is an ERROR saying so. A
                            thousands separator (1.234,5) is always an
                            ERROR, and with it a point alone (6.56)
  --quiet                   no summary line
  -h, --help                print this help
  --                        end the options

Exit status: 0 every check passed, 1 some check failed, 2 a bad record, a
header or input error, no record checked at all, or output that could not be
written.
)";

}  // namespace tavrel8_check
