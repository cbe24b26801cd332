#pragma once

class QThreadPool;

// The fonts that module files and text styles name, mapped once to the installed families
// with the same metrics on every machine.
namespace Fonts {

void install();

// Resolves the mapped families, plain and bold, once per process on a worker of pool: the font
// database is filled and the font files read before the first text is laid out on the
// application thread. pool must outlive the work (its destructor waits for it).
//
// The worker's own font engines are of no use to the application thread, which makes its own:
// they are only let go (with their copies of the font tables and their mappings of the files)
// when the worker's thread ends, so pool's threads should expire at once (expiry timeout 0).
void preload(QThreadPool *pool);

} // namespace Fonts
