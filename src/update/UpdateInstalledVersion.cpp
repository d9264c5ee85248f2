#include "update/UpdateInstalledVersion.h"

#include "app/KorvelTarnixApp.h"
#include "foundation/Exceptions.h"

InstalledVersion InstalledVersionOfApp()
{
    const KorvelTarnixApp* application = App();
    if (!application)
        throw NilObjectException("no application object");
    return {application->MajorVersion(), application->MinorVersion(), application->BugVersion(),
            application->StageCode(), application->NonReleaseVersion()};
}
