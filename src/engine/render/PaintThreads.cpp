#include "engine/render/PaintThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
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
        {
            std::lock_guard lock(mutex_);
            job_ = &band;
            bands_ = bands;
            next_.store(0);
            active_ = int(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        Claim();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return active_ == 0; });
        job_ = nullptr;
    }

private:
    void Claim() {
        BandScope scope;
        for (int i = next_.fetch_add(1); i < bands_; i = next_.fetch_add(1)) {
            try {
                (*job_)(i);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    }
    void Work(std::stop_token stop) {
        unsigned seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, stop, [&] { return generation_ != seen; });
                if (stop.stop_requested()) return;
                seen = generation_;
            }
            Claim();
            std::lock_guard lock(mutex_);
            if (--active_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    std::atomic<int> next_{0};
    int active_ = 0;
    unsigned generation_ = 0;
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

void ForBands(int rows, const std::function<void(int, int)>& paint) {
    if (rows <= 0) return;
    const int threads = Count();
    // A band is at least a few rows, so its set-up (every triangle looked at) stays small
    // beside its pixels; four bands a thread even out the slow ones.
    constexpr int kMinRows = 8;
    const int bands = std::min(threads * 4, (rows + kMinRows - 1) / kMinRows);
    if (threads <= 1 || bands <= 1 || inBand) {
        BandScope scope;
        paint(0, rows);
        return;
    }
    std::unique_ptr<Pool>& p = pool();
    if (!p || p->workers() != threads - 1) {
        p.reset();
        try {
            p = std::make_unique<Pool>(threads - 1);
        } catch (const std::system_error& e) {
            // No threads to be had: the picture is painted on this one, as it is the same.
            Debug::LogWarning(std::string("The picture is painted on one thread: ") + e.what());
            chosen() = 1;
            BandScope scope;
            paint(0, rows);
            return;
        }
    }
    const std::function<void(int)> band = [&](int i) {
        const int first = int(int64_t(rows) * i / bands), end = int(int64_t(rows) * (i + 1) / bands);
        paint(first, end);
    };
    p->Run(bands, band);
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
