#pragma once

struct CheckOptions;
class CheckReport;
class ContentFolder;

// The home page's buttons laid out as the home page does, on the narrowest screen: a row wider
// than the screen, or a column taller than the page, overlaps its buttons.
class HomeButtonCheck
{
public:
    HomeButtonCheck() = delete;

    static void run(const ContentFolder &folder, const CheckOptions &options, CheckReport &report);
};
