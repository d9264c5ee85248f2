#include "foundation/WindowServices.h"

#include "foundation/Exceptions.h"

namespace {
WindowServices* gWindowServices = nullptr;
}

WindowServices* windowServices()
{
    return gWindowServices;
}

void setWindowServices(WindowServices* services)
{
    gWindowServices = services;
}

WindowServices& checkedWindowServices()
{
    if (!gWindowServices)
        throw NilObjectException("no application object");
    return *gWindowServices;
}
