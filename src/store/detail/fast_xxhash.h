#pragma once

// XXH3 on the vector unit the processor has (AVX2 or AVX-512, chosen by the library at run time)
// rather than SSE2 alone, where the library's header for it is installed: AVX2 takes half the
// instructions.
#include <xxhash.h>
#if defined(__x86_64__) && __has_include(<xxh_x86dispatch.h>)
#include <xxh_x86dispatch.h>
#endif
