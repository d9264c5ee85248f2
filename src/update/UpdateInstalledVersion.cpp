/*
 * Gathers the version parts the application object reports into one InstalledVersion, read afresh
 * on each call.
 */
#include "update/UpdateInstalledVersion.h"

#include "foundation/WindowServices.h"

InstalledVersion InstalledVersionOfApp()
{
    const WindowServices& application = CheckedWindowServices();
    return {application.MajorVersion(), application.MinorVersion(), application.BugVersion(),
            application.StageCode(), application.NonReleaseVersion()};
}
