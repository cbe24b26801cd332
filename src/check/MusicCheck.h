#pragma once

class CheckReport;
class ContentFolder;

// The music list as the app builds it: every playable id has a track record and an album, the
// albums list their tracks as texts, and each lyrics file is text.
class MusicCheck
{
public:
    MusicCheck() = delete;

    static void run(const ContentFolder &folder, CheckReport &report);
};
