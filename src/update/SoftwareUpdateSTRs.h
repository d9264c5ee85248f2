#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

// The words of the update check and its two result windows.
//
// IDS_SU_CommError keeps its "#1" for the caller, who puts the network
// client's error code there. IDS_SU_NewVersionAvailable holds its two lines
// joined by a carriage return (character 13).
//
// Each entry is (constant name, English default); the accessors and the
// table of the module both come from this one list.
#define KT_SOFTWARE_UPDATE_STRS(X) \
    X(IDS_SU_Checking, "Checking for updates...") \
    X(IDS_SU_CommError, "There was a problem retrieving information about the latest release. Please try again later (#1).") \
    X(IDS_SU_InstalledVersion, "Installed Version:") \
    X(IDS_SU_LatestVersion, "Latest Version:") \
    X(IDS_SU_MoreInformation, "More information...") \
    X(IDS_SU_NewerVersion, "This application is newer than the currently available version on the web.") \
    X(IDS_SU_UpToDate, "Your software is up to date.") \
    X(IDS_SU_UpToDate1, "The newest version of the software is already installed on this computer.") \
    X(IDS_SU_NewVersionAvailable, "A newer version of this application is available.\rClick OK to download from the web site.")

namespace SoftwareUpdateSTRs {

#define KT_TEXT_MODULE_PREFIX "SoftwareUpdateSTRs."
KT_TEXT_MODULE(KT_SOFTWARE_UPDATE_STRS)
#undef KT_TEXT_MODULE_PREFIX

} // namespace SoftwareUpdateSTRs
