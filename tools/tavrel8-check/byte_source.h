// Where the batch's bytes come from: a descriptor, read with whatever it
// has ready rather than waiting for a full buffer.
#ifndef TAVREL8_CHECK_BYTE_SOURCE_H
#define TAVREL8_CHECK_BYTE_SOURCE_H

#include <cstddef>

#include "output.h"

namespace tavrel8_check {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into destination, at least one unless the input has
  // ended (0) or a read failed (0, with failed() true).
  virtual std::size_t read(char *destination, std::size_t size) = 0;
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }  // the errno of the failed read

 protected:
  int error_ = 0;
};

// Flushes flushBeforeWaiting (if not null) before each read, which may
// wait: a host that writes one record at a time into a pipe gets each
// record's answer before it writes the next.
class DescriptorSource : public ByteSource {
 public:
  DescriptorSource(int descriptor, Output *flushBeforeWaiting)
      : descriptor_(descriptor), flushBeforeWaiting_(flushBeforeWaiting) {}
  std::size_t read(char *destination, std::size_t size) override;

 private:
  int descriptor_;
  Output *flushBeforeWaiting_;
};

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_BYTE_SOURCE_H
