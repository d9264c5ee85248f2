#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <mutex>

// Catches what the code under test writes to Qt's log while it lives, with
// the category of each message, and hands the log back to the previous
// handler afterwards. Messages of any thread are kept.
class LogCapture
{
public:
    struct Message
    {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogCapture()
    {
        Current() = this;
        fPrevious = qInstallMessageHandler(&LogCapture::Handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(fPrevious);
        Current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Message> Messages() const
    {
        std::lock_guard lock(fMutex);
        return fMessages;
    }

    // Forgets what was caught so far.
    void Clear()
    {
        std::lock_guard lock(fMutex);
        fMessages.clear();
    }

    // The messages of one category ("korveltarnix.update").
    QList<Message> In(const QString& category) const
    {
        QList<Message> found;
        for (const Message& message : Messages()) {
            if (message.category == category)
                found << message;
        }
        return found;
    }

private:
    static LogCapture*& Current()
    {
        static LogCapture* current = nullptr;
        return current;
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (LogCapture* capture = Current()) {
            std::lock_guard lock(capture->fMutex);
            capture->fMessages.append({type, QString::fromUtf8(context.category ? context.category : ""), text});
        }
    }

    QtMessageHandler fPrevious = nullptr;
    mutable std::mutex fMutex;
    QList<Message> fMessages;
};
