#pragma once

struct CheckOptions;
class CheckReport;
class ContentFolder;

// The outside services the modules name: each entry names a service the app knows, and the
// keys the app sends them have the form the service gives out.
class ServiceCheck
{
public:
    ServiceCheck() = delete;

    static void run(const ContentFolder &folder, const CheckOptions &options, CheckReport &report);
};
