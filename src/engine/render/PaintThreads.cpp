#include "engine/render/PaintThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/object/Debug.h"

namespace engine::paintthreads {

namespace {

thread_local bool inBand = false;

// Sets inBand for the scope (bands run nested calls at once).
struct BandScope {
    bool was;
    BandScope() : was(inBand) { inBand = true; }
    ~BandScope() { inBand = was; }
};

// One job at a time, handed out as band indices claimed from a counter, so a slow band (many
// triangles) does not hold the others back. Workers wait on a condition variable between jobs.
// A job is done when its bands are, not when every worker has looked at it: on a busy machine
// a worker that wakes late finds the job gone (its claims carry the job's number) and waits for
// the next, so the picture never waits for a thread that had no core. A picture hands out
// several jobs a few tenths of a millisecond apart: a worker watches for the next one for a
// while (kWatch) before it sleeps, and so does the caller for its job's last bands, so that
// waking a thread (tens of microseconds, more on a loaded machine) is paid once a picture
// rather than once a job.
class Pool {
public:
    explicit Pool(int workers) {
        for (int i = 0; i < workers; ++i)
            threads_.emplace_back([this](std::stop_token stop) { Work(stop); });
    }
    ~Pool() {
        for (std::jthread& t : threads_) t.request_stop();
        wake_.notify_all();
        threads_.clear();  // joins
    }
    int workers() const { return int(threads_.size()); }

    void Run(int bands, const std::function<void(int)>& band) {
        uint32_t job = 0;
        bool sleepers = false;
        {
            std::lock_guard lock(mutex_);
            job = generation_.load() + 1;
            job_ = &band;
            bands_ = bands;
            finished_.store(0);
            next_.store(uint64_t(job) << 32);
            generation_.store(job);
            sleepers = sleeping_ > 0;
        }
        if (sleepers) wake_.notify_all();
        Claim(job, band, bands);
        const bool done = Watch([&] { return finished_.load() == bands; });
        std::unique_lock lock(mutex_);
        if (!done) done_.wait(lock, [&] { return finished_.load() == bands; });
        job_ = nullptr;
    }

private:
    // Takes band after band of the job numbered `job` while it lasts.
    void Claim(uint32_t job, const std::function<void(int)>& band, int bands) {
        BandScope scope;
        for (;;) {
            uint64_t claim = next_.load();
            do {
                if (uint32_t(claim >> 32) != job || int(uint32_t(claim)) >= bands) return;
            } while (!next_.compare_exchange_weak(claim, claim + 1));
            try {
                band(int(uint32_t(claim)));
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
            if (finished_.fetch_add(1) + 1 == bands) {
                // The caller may be asleep (it watched too long) or still watching.
                std::lock_guard lock(mutex_);
                done_.notify_one();
            }
        }
    }
    // Whether `ready` came true within kWatch, looking at it again and again.
    template <typename Ready>
    static bool Watch(const Ready& ready) {
        constexpr auto kWatch = std::chrono::microseconds(300);
        const auto until = std::chrono::steady_clock::now() + kWatch;
        for (int i = 0;; ++i) {
            if (ready()) return true;
            if ((i & 63) == 63) {
                if (std::chrono::steady_clock::now() > until) return false;
                std::this_thread::yield();
            }
        }
    }
    void Work(std::stop_token stop) {
        uint32_t seen = 0;
        for (;;) {
            const std::function<void(int)>* band = nullptr;
            int bands = 0;
            Watch([&] { return generation_.load() != seen || stop.stop_requested(); });
            {
                std::unique_lock lock(mutex_);
                ++sleeping_;
                wake_.wait(lock, stop, [&] { return generation_.load() != seen; });
                --sleeping_;
                if (stop.stop_requested()) return;
                seen = generation_.load();
                band = job_;
                bands = bands_;
            }
            if (band) Claim(seen, *band, bands);
        }
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    // The job's number (high half) and its next band (low half).
    std::atomic<uint64_t> next_{0};
    std::atomic<int> finished_{0};
    std::atomic<uint32_t> generation_{0};  // written under the mutex
    int sleeping_ = 0;                     // workers waiting on wake_ (under the mutex)
    // Last, so that the threads are joined before what they wait on goes.
    std::vector<std::jthread> threads_;
};

int& chosen() {
    static int n = 0;
    return n;
}
std::unique_ptr<Pool>& pool() {
    static std::unique_ptr<Pool> p;
    return p;
}

}  // namespace

int DefaultCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(int(cores), 1, kMaxThreads);
}

int Count() { return chosen() > 0 ? chosen() : DefaultCount(); }

void SetCount(int threads) { chosen() = std::max(threads, 0); }

bool InBand() { return inBand; }

namespace {

// The pool for this many threads (the caller's included), started or restarted as needed; null
// when no thread can be had (everything then runs on the caller's, as it is the same).
Pool* PoolFor(int threads) {
    std::unique_ptr<Pool>& p = pool();
    if (!p || p->workers() != threads - 1) {
        p.reset();
        try {
            p = std::make_unique<Pool>(threads - 1);
        } catch (const std::system_error& e) {
            Debug::LogWarning(std::string("The picture is painted on one thread: ") + e.what());
            chosen() = 1;
            return nullptr;
        }
    }
    return p.get();
}

}  // namespace

void ForBands(int rows, const std::function<void(int, int)>& paint) {
    if (rows <= 0) return;
    const int threads = Count();
    // A band is at least a few rows, so its set-up (every triangle looked at) stays small
    // beside its pixels; four bands a thread even out the slow ones.
    constexpr int kMinRows = 8;
    const int bands = std::min(threads * 4, (rows + kMinRows - 1) / kMinRows);
    Pool* p = threads <= 1 || bands <= 1 || inBand ? nullptr : PoolFor(threads);
    if (!p) {
        BandScope scope;
        paint(0, rows);
        return;
    }
    const std::function<void(int)> band = [&](int i) {
        const int first = int(int64_t(rows) * i / bands), end = int(int64_t(rows) * (i + 1) / bands);
        paint(first, end);
    };
    p->Run(bands, band);
}

void ForEach(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    const int threads = Count();
    Pool* p = threads <= 1 || count <= 1 || inBand ? nullptr : PoolFor(threads);
    if (!p) {
        BandScope scope;
        for (int i = 0; i < count; ++i) work(i);
        return;
    }
    p->Run(count, work);
}

void CopyBytes(const void* from, void* to, size_t bytes) {
    constexpr size_t kBlock = size_t(64) << 10;
    if (bytes < 4 * kBlock || Count() <= 1) {
        if (bytes) std::memcpy(to, from, bytes);
        return;
    }
    const size_t blocks = (bytes + kBlock - 1) / kBlock;
    const auto* source = static_cast<const unsigned char*>(from);
    auto* dest = static_cast<unsigned char*>(to);
    ForBands(int(std::min<size_t>(blocks, 1u << 30)), [&](int first, int end) {
        const size_t begin = size_t(first) * kBlock, stop = std::min(bytes, size_t(end) * kBlock);
        if (stop > begin) std::memcpy(dest + begin, source + begin, stop - begin);
    });
}

}  // namespace engine::paintthreads
