#pragma once

class CheckReport;
class ContentFolder;

// Every link a fan can tap or the player streams: one the app refuses to open, or a web link
// without a host, does nothing.
class LinkCheck
{
public:
    LinkCheck() = delete;

    static void run(const ContentFolder &folder, CheckReport &report);
};
