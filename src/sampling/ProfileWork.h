#pragma once

#include "sampling/ImageLoader.h"

#include <QByteArray>

#include <system_error>
#include <thread>

// Runs what the caller does with the photo's profile on a thread of its own,
// and waits for it when it goes out of scope; without a thread to be had,
// nothing is run (the caller then does it after the reading).
class ProfileWork
{
public:
    ProfileWork() = default;
    ProfileWork(const ProfileWork&) = delete;
    ProfileWork& operator=(const ProfileWork&) = delete;
    ~ProfileWork()
    {
        if (fThread.joinable())
            fThread.join();
    }

    void Start(const ProfileSeen& seen, const QByteArray& iccProfile, bool describesPicture)
    {
        if (!seen || fThread.joinable())
            return;
        try {
            fThread = std::thread(seen, iccProfile, describesPicture);
        } catch (const std::system_error&) {
        }
    }

private:
    std::thread fThread;
};
