#pragma once

struct CheckOptions;
class CheckReport;
class ContentFolder;

// The shows feed as the shows page reads it: every show has a start the app can list and
// show, a venue with a city, and some show is still to come.
class ShowsCheck
{
public:
    ShowsCheck() = delete;

    static void run(const ContentFolder &folder, const CheckOptions &options, CheckReport &report);
};
