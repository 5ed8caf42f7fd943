// The process's standard streams as the checker takes them over.
#ifndef TAVREL8_CHECK_STANDARD_STREAMS_H
#define TAVREL8_CHECK_STANDARD_STREAMS_H

namespace tavrel8_check {

// The standard streams carry bytes: the batch handles CRLF itself and the
// checker ends its lines in LF on every platform, messages included, where
// the Windows run-time's text mode would end them in CRLF.
void useBinaryStreams();

// A standard descriptor the caller left closed gets a placeholder that
// fails every use as a closed one does (EBADF), so that no file the checker
// opens takes its number: a report file opened as descriptor 1 would receive
// the rows meant for standard output.
void holdClosedStandardDescriptors();

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_STANDARD_STREAMS_H
