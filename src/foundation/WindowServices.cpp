/*
 * Holds the one registered application object as a plain pointer without ownership: a later
 * registration replaces the earlier, and nullptr clears it.
 */
#include "foundation/WindowServices.h"

#include "foundation/Exceptions.h"

namespace {
WindowServices* gWindowServices = nullptr;
}

WindowServices* windowServices()
{
    return gWindowServices;
}

void SetWindowServices(WindowServices* services)
{
    gWindowServices = services;
}

WindowServices& CheckedWindowServices()
{
    if (!gWindowServices)
        throw NilObjectException("no application object");
    return *gWindowServices;
}
