#include "files/space_reservation.h"

#include <sys/stat.h>

#include <cerrno>

namespace basket {

int ReserveSpace(FileSystem& files, int fd, off_t length) {
  // posix_fallocate refuses an empty range; there is nothing to reserve.
  if (length == 0) return 0;
  struct stat before {};
  if (files.Fstat(fd, &before) != 0) return errno;
  if (files.Fallocate(fd, 0, length) == 0) return 0;
  const int error = errno;
  struct stat after {};
  if (files.Fstat(fd, &after) == 0 && after.st_size > before.st_size) (void)files.Ftruncate(fd, before.st_size);
  return error;
}

}  // namespace basket
