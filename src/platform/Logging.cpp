/*
 * Defines the logging categories the header declares; QtWarningMsg keeps their debug and info
 * messages off by default.
 */
#include "platform/Logging.h"

Q_LOGGING_CATEGORY(lcImage, "korveltarnix.image", QtWarningMsg)
Q_LOGGING_CATEGORY(lcColour, "korveltarnix.colour", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "korveltarnix.update", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFiles, "korveltarnix.files", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLaunch, "korveltarnix.launch", QtWarningMsg)
