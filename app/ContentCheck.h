// Reads every authored record and template once before play, so that a broken content folder
// stops the program with one line naming the file, instead of failing in the middle of a level.
#pragma once

#include <string>

namespace Main {

// False with `error` (file, JSON path, what was expected) at the first fault.
bool CheckContent(std::string& error);

}  // namespace Main
