#pragma once

#include <string>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

// A host name of the test's choosing for the calling thread and the
// processes it starts, in a UTS namespace of their own, for the life of the
// object; the machine's own name is left alone. Only root may do it;
// elsewhere Set() is false and the test skips.
class OwnHostName
{
public:
    OwnHostName() : fOriginal(::open("/proc/thread-self/ns/uts", O_RDONLY | O_CLOEXEC)) {}
    ~OwnHostName()
    {
        if (fOriginal >= 0) {
            if (fChanged)
                (void)::setns(fOriginal, CLONE_NEWUTS);
            ::close(fOriginal);
        }
    }
    OwnHostName(const OwnHostName&) = delete;
    OwnHostName& operator=(const OwnHostName&) = delete;

    bool Set(const std::string& name)
    {
        if (fOriginal < 0 || (!fChanged && ::unshare(CLONE_NEWUTS) != 0))
            return false;
        fChanged = true;
        return ::sethostname(name.data(), name.size()) == 0;
    }

private:
    int fOriginal;
    bool fChanged = false;
};
