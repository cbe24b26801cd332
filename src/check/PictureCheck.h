#pragma once

struct CheckOptions;
class CheckReport;
class ContentFolder;

// Pictures far larger than any screen shows them: every phone downloads, stores and decodes
// pixels it never draws.
class PictureCheck
{
public:
    PictureCheck() = delete;

    // Beyond this many times the largest screen, even a dense screen has no use for the pixels.
    static constexpr int MAX_SCREENS = 3;

    static void run(const ContentFolder &folder, const CheckOptions &options, CheckReport &report);
};
