#include "help.h"

namespace tavrel8_check {

const char kBatchHelp[] =
    "Usage: tavrel8-check batch [--format csv|jsonl|junit] [--junit FILE] [--failures-only] [--quiet] [FILE]\n";

}  // namespace tavrel8_check
