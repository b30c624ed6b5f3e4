#include "platform/posix/errno_errors.h"

#include <cerrno>

namespace rtl {

// errno values have no one-to-one counterpart among the system error numbers;
// this table picks the number whose meaning is closest, so that the I/O
// results and exception messages read right.
uint32_t SystemErrorFromErrno(int error, IoDirection direction) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ENXIO:
    case ENODEV:
      return ERROR_NOT_READY;
    case EIO:
      return direction == IoDirection::Write ? ERROR_WRITE_FAULT : ERROR_READ_FAULT;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EPIPE:
    case ECONNRESET:
      // Writing into a pipe or socket that nobody reads any more; reading
      // from one whose writer has gone is end of input.
      return direction == IoDirection::Write ? ERROR_NO_DATA : ERROR_BROKEN_PIPE;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace rtl
