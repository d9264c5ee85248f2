#pragma once

// How many CPUs this process may run on: its affinity mask, as taskset, a
// container or a batch system sets it, not the machine's count. At least 1.
int UsableCpus();
