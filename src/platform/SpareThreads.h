#pragma once

// How many more threads this process can start now, counted up to atMost:
// that many are started together, each waits until the count is made, and
// all are joined before the answer. A machine short of threads (a pids
// control group, RLIMIT_NPROC) refuses the rest. A thread that a library
// would start next may still be refused if something else takes the room
// first: the answer is for this moment only.
int SpareThreads(int atMost);
