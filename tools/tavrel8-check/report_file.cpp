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

#ifdef _WIN32

bool ReportFile::open(const std::string &path) {
  path_ = path;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return false;
  }
  if (isDevice(path.c_str())) {
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
  }
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    errno = EACCES;
    return false;
  }
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = temporaryName(path, static_cast<unsigned long>(_getpid()), attempt);
    int descriptor = -1;
    if (_sopen_s(&descriptor, name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
                 _S_IREAD | _S_IWRITE) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    file_ = _fdopen(descriptor, "wb");
    if (file_ == nullptr) {
      const int error = errno;
      _close(descriptor);
      DeleteFileA(name.c_str());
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
  const bool written = std::fflush(file_) == 0 && (temporary_.empty() || _commit(_fileno(file_)) == 0);
  const int error = errno;
  const bool closed = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  if (temporary_.empty()) return closed;
  if (!closed) {
    DeleteFileA(temporary_.c_str());
    temporary_.clear();
    errno = error != 0 ? error : EIO;
    return false;
  }
  if (MoveFileExA(temporary_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    const int moveError = errnoOf(GetLastError());
    DeleteFileA(temporary_.c_str());
    temporary_.clear();
    errno = moveError;
    return false;
  }
  temporary_.clear();
  return true;
}

void ReportFile::discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) DeleteFileA(temporary_.c_str());
  temporary_.clear();
}

#else

bool ReportFile::open(const std::string &path) {
  struct stat existing;
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
  }
  if (exists && access(path.c_str(), W_OK) != 0) return false;
  path_ = exists ? resolved(path) : path;
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = temporaryName(path_, static_cast<unsigned long>(getpid()), attempt);
    // A new report gets 0666 less the umask, as fopen would give it.
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (descriptor == -1) {
      if (errno == EEXIST) continue;
      return false;
    }
    holdPending(name);
    if (exists) static_cast<void>(fchmod(descriptor, existing.st_mode & 07777));
    file_ = fdopen(descriptor, "wb");
    if (file_ == nullptr) {
      const int error = errno;
      close(descriptor);
      unlink(name.c_str());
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
  bool written = std::fflush(file_) == 0;
  if (written && !temporary_.empty() && fsync(fileno(file_)) != 0 && errno != EINVAL) written = false;
  const int error = errno;
  const bool closed = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  if (temporary_.empty()) return closed;
  if (!closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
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
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  releasePending();
}

#endif

}  // namespace tavrel8_check
