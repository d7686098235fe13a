#pragma once
// The side view's paint threads: a pool started once (when a picture first asks for more than
// one thread) that runs a piece of painting over the rows of an image, band by band. A band
// is a range of whole rows and every pixel is worked out as the one thread would, so the
// picture is the same, bit for bit, on any number of threads. With one thread everything runs
// on the caller's, as it always did.
#include <cstddef>
#include <functional>

namespace engine::paintthreads {

// The number of threads a picture is painted on (the caller's included): the machine's cores,
// at most kMaxThreads, unless set.
constexpr int kMaxThreads = 8;
int Count();
// 0 or less: back to the machine's default. Changing it restarts the pool the next time it runs.
void SetCount(int threads);
int DefaultCount();

// Calls paint(firstRow, endRow) over [0, rows) cut into bands, on the pool and the caller's
// thread, and returns when every band is done. `paint` must touch only its band's rows of
// whatever it writes. Called from inside a band (or with one thread), it runs at once on the
// calling thread.
void ForBands(int rows, const std::function<void(int, int)>& paint);

// Calls work(i) for every i in [0, count), each on whichever thread of the pool (the caller's
// included) is free next, and returns when all are done. `work` must touch only what item i
// owns. Called from inside a band (or with one thread), it runs them in order at once.
void ForEach(int count, const std::function<void(int)>& work);

// Copies bytes (a picture's pixels between an image and a texture, or between textures) in
// blocks on the paint threads; small copies run at once.
void CopyBytes(const void* from, void* to, size_t bytes);

// Whether the calling thread is painting a band (the side view's deferred records are made on
// the thread that draws, never on a band's).
bool InBand();

}  // namespace engine::paintthreads
