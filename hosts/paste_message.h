// What a host tells the user of a paste (the window in its title bar, the
// page in its status line), since the program's picture is not the host's
// to draw on.
#pragma once

#include <string>

#include "pc/typist.h"

namespace hosts {

// A short sentence on how the paste goes, without a capital, such as
// "pasting 120 of 2000 characters" or "paste stopped: 120 of 2000
// characters typed, 1880 left out"; empty before the first paste.
std::string paste_message(const pc::PasteProgress& progress);

}  // namespace hosts
