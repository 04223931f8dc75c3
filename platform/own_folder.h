// The running program's own file, and the folder that holds it.
#pragma once

#include <string>

namespace platform {

// Absolute, without a trailing separator. Empty when the platform cannot tell.
std::string OwnFolder();

// The running program's file, absolute. Empty when the platform cannot tell.
std::string OwnProgram();

}  // namespace platform
