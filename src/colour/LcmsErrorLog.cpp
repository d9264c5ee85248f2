#include "colour/LcmsErrorLog.h"

#include "colour/LcmsContext.h"

#include "platform/Logging.h"

#include <lcms2.h>

namespace {

void LogLcmsError(cmsContext, cmsUInt32Number code, const char* text)
{
    qCWarning(lcColour).noquote() << "Little CMS error" << code << ":" << QString::fromUtf8(text ? text : "");
}

} // namespace

void InstallLcmsErrorLog()
{
    // The default context's handler serves every call made without a context
    // of its own; profiles from outside are read in a context of their own,
    // which takes no handler from the default one.
    cmsSetLogErrorHandler(LogLcmsError);
    if (const cmsContext outside = OutsideProfileContext())
        cmsSetLogErrorHandlerTHR(outside, LogLcmsError);
}
