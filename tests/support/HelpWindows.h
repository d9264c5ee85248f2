#pragma once

#include "help/HelpWindow.h"

#include <QApplication>
#include <QList>

// The help windows on the screen, whoever opened them: what the user sees,
// not what an engine remembers.
inline QList<HelpWindow*> OpenHelpWindows()
{
    QList<HelpWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<HelpWindow*>(widget); window && window->isVisible())
            windows.append(window);
    }
    return windows;
}
