#pragma once

namespace sondrel::platform {

// Makes a write past the process's file size limit fail like any other write (EFBIG) instead of
// ending the program, so the change is refused with a message and the bank kept whole. Called
// once at the start of a program.
void failWritesPastFileSizeLimit();

} // namespace sondrel::platform
