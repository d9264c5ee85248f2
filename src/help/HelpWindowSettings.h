#pragma once

#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

// What a help window is made from: the engine's settings at the moment it
// opens the window, and the two ways back out of the window (where it notes
// its place, and how it hands a web address to the desktop).
struct HelpWindowSettings
{
    QString helpFolder; // POSIX path of the folder of pages, contents and index
    QString homePage;   // file name, inside the folder, of the Home page
    QString title;
    QFont listFont;
    QIcon iconCategory;
    QIcon iconCategoryOpen;
    QIcon iconPage;
    bool useFullTextSearch = true;
    bool showSearchHighlights = true;
    bool showPrintButton = true;
    // The object that script links in pages would address; kept for them,
    // though the pages we ship have none and the window follows none.
    QPointer<QObject> scriptObject;
    // Called with the window's geometry whenever it moves, is resized, loses
    // focus or closes.
    std::function<void(const QRect&)> noteGeometry;
    // Opens an http or https address outside the application.
    std::function<bool(const QUrl&)> openExternalUrl;
};
