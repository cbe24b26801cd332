/*
 * Limits glibc's malloc to two arenas; elsewhere configure() does nothing.
 */
#include "app/ProcessMemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace ProcessMemory {

void configure()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace ProcessMemory
