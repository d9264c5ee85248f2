#pragma once

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

// The process runs in `folder` for the life of the object, then back where
// it was: for what a relative path or a missing setting would put in the
// current folder.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString& folder) : fOld(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(folder)) << folder.toStdString();
    }
    ~CurrentFolder() { QDir::setCurrent(fOld); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString fOld;
};
