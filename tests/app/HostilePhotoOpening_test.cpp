// A pipe named like a photo, given to the running application as a user
// would give it (Open Image, a drop, a document handed over): refused at
// once with the usual message, the window's photo left as it was.
#include "support/AppSandbox.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostilePhotoOpeningTest : public AppSandbox
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        StartUp();
    }
};

} // namespace

TEST_F(HostilePhotoOpeningTest, APipeNamedLikeAPhotoIsRefusedAtOnce)
{
    const QString fifo = root.filePath(QStringLiteral("chart.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Should the opening wait for a writer after all, one comes after a while
    // and the test fails instead of hanging.
    std::atomic<bool> returned{false};
    auto unblocked = std::async(std::launch::async, [&fifo, &returned] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!returned && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (returned)
            return false;
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        return true;
    });
    AnswerNextAlertWithOk();
    EXPECT_FALSE(app.DoOpenImage(fifo));
    returned = true;
    EXPECT_FALSE(unblocked.get()) << "the opening waited on the pipe";
    EXPECT_EQ(messages, QStringList{QStringLiteral("Couldn't open the image!")});
    EXPECT_TRUE(app.CheckerDialog()->fPrintPreviewPicture.isNull());
}
