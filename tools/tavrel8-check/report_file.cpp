#include "report_file.h"

#include <string>

#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <fcntl.h>
#  include <io.h>
#  include <process.h>
#  include <share.h>
#  include <sys/stat.h>
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>

#  include <climits>
#  include <cstdlib>
#endif

namespace tavrel8_check {

namespace {

// Temporary names beside the report are tried in turn, in case one is
// taken: "report.xml.4242-0.tmp", "report.xml.4242-1.tmp"...
constexpr unsigned kNameAttempts = 100;

std::string temporaryName(const std::string &path, unsigned long process, unsigned attempt) {
  return path + "." + std::to_string(process) + "-" + std::to_string(attempt) + ".tmp";
}

#ifdef _WIN32

struct Identity {
  bool known;
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
};

Identity identityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || GetFileType(handle) != FILE_TYPE_DISK ||
      GetFileInformationByHandle(handle, &information) == 0 ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Identity{false, 0, 0, 0};
  }
  return Identity{true, information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

// A handle that asks for no access, which any file lets have.
HANDLE openForQuery(const char *path) {
  return CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

Identity identityOf(const char *path) {
  const HANDLE handle = openForQuery(path);
  const Identity identity = identityOf(handle);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return identity;
}

Identity identityOf(int descriptor) {
  return identityOf(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

bool operator==(const Identity &a, const Identity &b) {
  return a.known && b.known && a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

// Something that exists and is no file on a disk: NUL, CON, a pipe.
bool isDevice(const char *path) {
  const HANDLE handle = openForQuery(path);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool device = GetFileType(handle) != FILE_TYPE_DISK;
  CloseHandle(handle);
  return device;
}

int errnoOf(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES : EIO;
}

// What a report's path names, as the report file is opened for it.
struct Target {
  bool exists;
  bool folder;
  bool device;       // something other than a file on a disk
  int refusal;       // why the file may not be written, 0 when it may
  std::string file;  // what the rename replaces
};

Target examine(const std::string &path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  const bool readOnly = exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return {exists, exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, isDevice(path.c_str()), readOnly ? EACCES : 0,
          path};
}

unsigned long processId() {
  return static_cast<unsigned long>(_getpid());
}

// A new file named name, opened for writing; -1 with errno set (EEXIST
// when the name is taken).
int createExclusive(const std::string &name, const Target & /*target*/) {
  int descriptor = -1;
  if (_sopen_s(&descriptor, name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
               _S_IREAD | _S_IWRITE) != 0) {
    return -1;
  }
  return descriptor;
}

std::FILE *openDescriptor(int descriptor) {
  return _fdopen(descriptor, "wb");
}

void closeDescriptor(int descriptor) {
  _close(descriptor);
}

bool syncToDisk(std::FILE *file) {
  return _commit(_fileno(file)) == 0;
}

// Puts from in the place of to; false with errno set.
bool replaceFile(const std::string &from, const std::string &to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) return true;
  errno = errnoOf(GetLastError());
  return false;
}

void removeFile(const std::string &name) {
  DeleteFileA(name.c_str());
}

// Windows ends a program without the signals that POSIX lets clean up.
void holdPending(const std::string & /*path*/) {}
void releasePending() {}

#else

struct Identity {
  bool known;
  dev_t device;
  ino_t inode;
};

Identity identityOf(const struct stat &status) {
  if (!S_ISREG(status.st_mode)) return Identity{false, 0, 0};
  return Identity{true, status.st_dev, status.st_ino};
}

Identity identityOf(const char *path) {
  struct stat status;
  return stat(path, &status) == 0 ? identityOf(status) : Identity{false, 0, 0};
}

Identity identityOf(int descriptor) {
  struct stat status;
  return fstat(descriptor, &status) == 0 ? identityOf(status) : Identity{false, 0, 0};
}

bool operator==(const Identity &a, const Identity &b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

// The temporary file of the report being written, removed by a signal that
// ends the run before it is renamed. A fixed buffer: a signal handler may
// not allocate.
char pendingPath[PATH_MAX];
volatile std::sig_atomic_t pending = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

extern "C" void removePendingAndEnd(int signal) {
  if (pending != 0) unlink(pendingPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void holdPending(const std::string &path) {
  if (path.size() >= sizeof pendingPath) return;
  std::memcpy(pendingPath, path.c_str(), path.size() + 1);
  pending = 1;
  for (const int signal : kEndingSignals) {
    struct sigaction action;
    // A signal the caller ignores (nohup's SIGHUP) stays ignored.
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action.sa_handler = removePendingAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
  }
}

void releasePending() {
  pending = 0;
}

// The file a path names, through its symbolic links, so that a report
// reached through a link replaces the file and keeps the link.
std::string resolved(const std::string &path) {
  char *real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string result(real);
  std::free(real);
  return result;
}

// What a report's path names, as the report file is opened for it.
struct Target {
  bool exists;
  bool folder;
  bool device;       // something other than a regular file
  int refusal;       // why the file may not be written, 0 when it may
  std::string file;  // what the rename replaces
  mode_t mode;       // the existing file's, which the report keeps
};

Target examine(const std::string &path) {
  struct stat existing;
  if (stat(path.c_str(), &existing) != 0) return {false, false, false, 0, path, 0};
  const bool regular = S_ISREG(existing.st_mode);
  const int refusal = !regular || access(path.c_str(), W_OK) == 0 ? 0 : errno;
  return {true,    S_ISDIR(existing.st_mode),       !regular && !S_ISDIR(existing.st_mode),
          refusal, regular ? resolved(path) : path, existing.st_mode};
}

unsigned long processId() {
  return static_cast<unsigned long>(getpid());
}

// A new file named name, opened for writing with the mode of the file it
// will replace; -1 with errno set (EEXIST when the name is taken).
int createExclusive(const std::string &name, const Target &target) {
  // A new report gets 0666 less the umask, as fopen would give it.
  const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, target.exists ? 0600 : 0666);
  if (descriptor != -1 && target.exists) static_cast<void>(fchmod(descriptor, target.mode & 07777));
  return descriptor;
}

std::FILE *openDescriptor(int descriptor) {
  return fdopen(descriptor, "wb");
}

void closeDescriptor(int descriptor) {
  close(descriptor);
}

bool syncToDisk(std::FILE *file) {
  return fsync(fileno(file)) == 0 || errno == EINVAL;
}

// Puts from in the place of to; false with errno set.
bool replaceFile(const std::string &from, const std::string &to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void removeFile(const std::string &name) {
  unlink(name.c_str());
}

#endif

}  // namespace

bool isSameFile(const char *path, int descriptor) {
  return identityOf(path) == identityOf(descriptor);
}

bool isSameFile(const char *path, const char *other) {
  return identityOf(path) == identityOf(other);
}

ReportFile::~ReportFile() {
  discard();
}

bool ReportFile::open(const std::string &path) {
  const Target target = examine(path);
  if (target.folder) {
    errno = EISDIR;
    return false;
  }
  if (target.device) {
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
  }
  if (target.refusal != 0) {
    errno = target.refusal;
    return false;
  }
  path_ = target.file;
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = temporaryName(path_, processId(), attempt);
    const int descriptor = createExclusive(name, target);
    if (descriptor == -1) {
      if (errno == EEXIST) continue;
      return false;
    }
    holdPending(name);
    file_ = openDescriptor(descriptor);
    if (file_ == nullptr) {
      const int error = errno;
      closeDescriptor(descriptor);
      removeFile(name);
      releasePending();
      errno = error;
      return false;
    }
    temporary_ = name;
    return true;
  }
  errno = EEXIST;
  return false;
}

bool ReportFile::commit() {
  if (file_ == nullptr) return false;
  // On the disk before the rename, so that a crash leaves the old report or
  // the new one, never an empty file.
  const bool written = std::fflush(file_) == 0 && (temporary_.empty() || syncToDisk(file_));
  const int error = errno;
  const bool closed = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  if (temporary_.empty()) return closed;
  if (!closed || !replaceFile(temporary_, path_)) {
    const int failure = closed ? errno : (error != 0 ? error : EIO);
    discard();
    errno = failure;
    return false;
  }
  releasePending();
  temporary_.clear();
  return true;
}

void ReportFile::discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) removeFile(temporary_);
  temporary_.clear();
  releasePending();
}

}  // namespace tavrel8_check
