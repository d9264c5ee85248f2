#pragma once

#include <QLoggingCategory>

// Reasons that are not shown in a window but that a user can send with a
// report ("Couldn't open the image!" says what happened, the log says why).
// Turn them on with QT_LOGGING_RULES="korveltarnix.*=true"; warnings show by
// default.
Q_DECLARE_LOGGING_CATEGORY(lcImage)   // korveltarnix.image: photos that cannot be read
Q_DECLARE_LOGGING_CATEGORY(lcColour)  // korveltarnix.colour: ICC profiles, lcms2's errors
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)  // korveltarnix.update: the update request
Q_DECLARE_LOGGING_CATEGORY(lcFiles)   // korveltarnix.files: writes that failed, preferences
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)  // korveltarnix.launch: start-up, documents handed over
