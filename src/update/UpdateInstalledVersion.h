#pragma once

#include "update/UpdateVersion.h"

// The running application's version, from the application object.
// Throws NilObjectException when there is none.
InstalledVersion InstalledVersionOfApp();
