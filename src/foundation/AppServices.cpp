#include "foundation/AppServices.h"

namespace {
AppServices* gServices = nullptr;
}

AppServices* appServices()
{
    return gServices;
}

void setAppServices(AppServices* services)
{
    gServices = services;
}
