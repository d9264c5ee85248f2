#pragma once

#include "foundation/AppServices.h"
#include "foundation/Exceptions.h"

#include <utility>

// Runs one guarded unit of work: any exception is handed to the application's
// fatal-error exit with the caller's module and location numbers, and the work
// stops there. Returns true when the work ran to its end.
// With no application object registered the exception passes on unchanged.
template <class Work>
bool RunGuarded(qint64 moduleNumber, qint64 locationNumber, Work&& work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& e) {
        AppServices* services = appServices();
        if (!services)
            throw;
        services->HandleExceptionByCode(e, moduleNumber, locationNumber, true);
    } catch (...) {
        AppServices* services = appServices();
        if (!services)
            throw;
        services->HandleExceptionByCode(RuntimeException("unknown"), moduleNumber, locationNumber, true);
    }
    return false;
}
