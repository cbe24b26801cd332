#pragma once

class QThreadPool;

// The fonts that module files and text styles name, mapped once to the installed families
// with the same metrics on every machine.
namespace Fonts {

void install();

// Starts reading the system's font configuration on a thread of its own, where the platform's
// font database reads it from: the first thing in main(), so that the few milliseconds it takes
// pass while the application object is made. Once per process; does nothing where the platform
// has no such configuration.
void readConfiguration();

// Fills the font database once per process on a worker of pool, after the configuration is
// read, and looks up the fallback families of the mapped fonts, which every thread shares. pool
// must outlive the work (its destructor waits for it).
//
// The font engines are the loading thread's own: the application thread makes its own, and the
// worker's copies of the font tables and mappings of the files are only let go when its thread
// ends, so pool's threads should expire at once (expiry timeout 0). The worker holds the font
// database's lock while it loads one, so it loads no more than the fallback lists need.
void preload(QThreadPool *pool);

} // namespace Fonts
