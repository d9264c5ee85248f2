#pragma once

class QThreadPool;

// Qt paints large areas and scales large pictures on the threads of its
// global thread pool, and the main thread waits for their parts. A pool
// thread that the system refuses never runs its part, and the program would
// hang in its next paint. So the pool's threads are started once, at
// launch, kept for the whole run, and the pool is allowed no others: no
// later paint can meet a refused thread.
//
// Starts up to `wanted` threads in `pool` and gives the number that run;
// 0 means that nothing large can be painted.
int ReserveDrawingThreads(QThreadPool& pool, int wanted);
