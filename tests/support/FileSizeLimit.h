#pragma once

#include <csignal>
#include <sys/resource.h>

// Makes every write past `bytes` fail for the life of the object, as a full
// disk would: the first write that crosses the limit stores only part of its
// data, later ones store nothing. Unlike file permissions it also stops
// root, so the tests that use it run in CI as well.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &fOld);
        fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = fOld;
        limit.rlim_cur = bytes;
        fActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &fOld);
        std::signal(SIGXFSZ, fOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool IsActive() const { return fActive; }

private:
    rlimit fOld{};
    void (*fOldHandler)(int) = nullptr;
    bool fActive = false;
};
