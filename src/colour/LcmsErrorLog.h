#pragma once

// Sends Little CMS's own error texts ("Corrupted ICC profile", "Unsupported
// intent", …) to the korveltarnix.colour log instead of dropping them: the
// windows say only that a profile or a transform failed, the log says why.
// Installing again changes nothing.
void InstallLcmsErrorLog();
