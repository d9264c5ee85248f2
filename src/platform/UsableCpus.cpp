#include "platform/UsableCpus.h"

#include <QThread>

#include <algorithm>

int UsableCpus()
{
    // Qt counts the process's affinity mask on Linux, CPU sets of any size
    // included.
    return std::max(1, QThread::idealThreadCount());
}
