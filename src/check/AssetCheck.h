#pragma once

class CheckReport;
class ContentFolder;

// The files the modules name: each content URL names a file inside the folder, each digest
// beside it matches its file, and every file of the folder is used by something.
class AssetCheck
{
public:
    AssetCheck() = delete;

    static void run(const ContentFolder &folder, CheckReport &report);
};
