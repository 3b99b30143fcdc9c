// Devices a test meets: the system's /dev/full, which fails every write,
// and a node of the test's own that stands in for it.
#pragma once

#include <string>

namespace testing_support {

// Whether /dev/full is the character device it should be. On a machine
// where it is not (it has been seen as a regular file, left by a program
// that removed the device), a test that needs it skips, saying so.
bool dev_full_is_a_device();
constexpr const char* kNoDevFull = "/dev/full is not a character device on this machine";

// Makes a character device node at `path` with /dev/full's numbers, for a
// test that must show a device is refused and never removed, without
// going near the system's own. False when this process may not make one.
bool make_full_device(const std::string& path);

}  // namespace testing_support
