#pragma once
// A fresh temporary directory for files a test writes, removed with everything in it when the
// object goes.

#include <ftw.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class TemporaryDirectory
{
public:
    TemporaryDirectory()
    {
        char pattern[] = "/tmp/grafel-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        _path = made ? made : "";
    }
    ~TemporaryDirectory()
    {
        if (!_path.empty())
            nftw(_path.c_str(), RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    /// False when no directory could be made.
    bool Valid() const { return !_path.empty(); }
    /// The directory with its trailing separator.
    std::string Prefix() const { return _path + "/"; }
    std::string File(const std::string& name) const { return Prefix() + name; }

private:
    static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

    std::string _path;
};
