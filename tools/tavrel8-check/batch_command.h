// The batch command's command line: its options and FILE.
#ifndef TAVREL8_CHECK_BATCH_COMMAND_H
#define TAVREL8_CHECK_BATCH_COMMAND_H

#include "command_line.h"

namespace tavrel8_check {

// `tavrel8-check batch`: its help, its options and what runs it.
const Command &batchCommand();

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_BATCH_COMMAND_H
