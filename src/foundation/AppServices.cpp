/*
 * Holds the registered services object as a plain, unowned pointer.
 */
#include "foundation/AppServices.h"

namespace {
AppServices* gServices = nullptr;
}

AppServices* appServices()
{
    return gServices;
}

void SetAppServices(AppServices* services)
{
    gServices = services;
}
