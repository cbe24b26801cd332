#pragma once

// The fonts that module files and text styles name, mapped once to the installed families
// with the same metrics on every machine.
namespace Fonts {

void install();

} // namespace Fonts
