/*
 * Asks lstat, which follows no symbolic link, about /dev/full, and makes a matching character
 * device node with mknod.
 */
#include "tests/support/devices.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace testing_support {

bool dev_full_is_a_device() {
  struct stat status {};
  return lstat("/dev/full", &status) == 0 && S_ISCHR(status.st_mode);
}

bool make_full_device(const std::string& path) {
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

}  // namespace testing_support
