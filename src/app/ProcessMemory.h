#pragma once

// How the process's allocator holds memory, set first thing in main().
namespace ProcessMemory {

// The C library gives each thread that allocates while others do an arena of its own, each
// keeping its freed and spare pages; the few threads that load, decode and measure beside the
// application thread share two.
void configure();

} // namespace ProcessMemory
