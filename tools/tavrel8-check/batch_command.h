// The batch command's command line: its options and FILE.
#ifndef TAVREL8_CHECK_BATCH_COMMAND_H
#define TAVREL8_CHECK_BATCH_COMMAND_H

namespace tavrel8_check {

// Runs `tavrel8-check batch` with the count arguments after the word batch;
// returns the exit status.
int runBatchCommand(int count, char **arguments);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_BATCH_COMMAND_H
