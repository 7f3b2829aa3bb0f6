#include "platform/fft.h"

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <type_traits>

#include "platform/system.h"

namespace {

// FFTW's entry points of one precision. The library is opened by name when a transform of that
// precision is first asked for and stays open for the run, so start-up does not load it.
template <typename Plan, typename Complex, typename Real>
struct fftw_entries {
    Plan (*plan_many_dft)(int, const int*, int, Complex*, const int*, int, int, Complex*, const int*, int,
                          int, int, unsigned) = nullptr;
    void (*execute_dft)(const Plan, Complex*, Complex*) = nullptr;
    void (*destroy_plan)(Plan) = nullptr;
    void* (*malloc)(size_t) = nullptr;
    void (*free)(void*) = nullptr;
    int (*alignment_of)(Real*) = nullptr;
    void (*set_timelimit)(double) = nullptr;
    void (*forget_wisdom)() = nullptr;
    bool loaded = false;

    // prefix: "fftwf_" or "fftw_".
    static fftw_entries open(const char* library_name, const std::string& prefix) {
        fftw_entries e;
        void* library = load_library(library_name);
        const auto bind = [&](auto& entry, const char* name) {
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
                find_symbol(library, (prefix + name).c_str()));
            return entry != nullptr;
        };
        e.loaded = library && bind(e.plan_many_dft, "plan_many_dft") && bind(e.execute_dft, "execute_dft") &&
                   bind(e.destroy_plan, "destroy_plan") && bind(e.malloc, "malloc") && bind(e.free, "free") &&
                   bind(e.alignment_of, "alignment_of") && bind(e.set_timelimit, "set_timelimit") &&
                   bind(e.forget_wisdom, "forget_wisdom");
        if (!e.loaded) std::fprintf(stderr, "Cannot load the FFT library %s\n", library_name);
        return e;
    }
};

// The calls the plans make, the same on either precision P (below).
template <typename P>
struct fftw_calls {
    static bool available() { return P::entries() != nullptr; }
    static auto make(int n, int howmany, auto* in, auto* out, int sign, unsigned flags) {
        return P::entries()->plan_many_dft(1, &n, howmany, in, nullptr, 1, n, out, nullptr, 1, n, sign,
                                           flags);
    }
    static void run(auto p, auto* in, auto* out) { P::entries()->execute_dft(p, in, out); }
    static void destroy(auto p) { P::entries()->destroy_plan(p); }
    static void* alloc(size_t bytes) { return P::entries()->malloc(bytes); }
    static void release(void* p) { P::entries()->free(p); }
    static int alignment_of(void* p) { return P::entries()->alignment_of(static_cast<typename P::real*>(p)); }
    static void set_time_limit(double seconds) { P::entries()->set_timelimit(seconds); }
    static void forget_wisdom() {
        if (available()) P::entries()->forget_wisdom();
    }
};

// FFTW's two precisions behind one set of names; entries() is null when the library cannot be
// opened, and no transform is then made.
struct single_precision : fftw_calls<single_precision> {
    using real = float;
    using plan = fftwf_plan;
    using cplx = fftwf_complex;
    static const fftw_entries<plan, cplx, real>* entries() {
        static const auto e = fftw_entries<plan, cplx, real>::open(KAVO_FFTW3F_LIBRARY, "fftwf_");
        return e.loaded ? &e : nullptr;
    }
};

struct double_precision : fftw_calls<double_precision> {
    using real = double;
    using plan = fftw_plan;
    using cplx = fftw_complex;
    static const fftw_entries<plan, cplx, real>* entries() {
        static const auto e = fftw_entries<plan, cplx, real>::open(KAVO_FFTW3_LIBRARY, "fftw_");
        return e.loaded ? &e : nullptr;
    }
};

// Scratch arrays are placed at the caller's offset within this span, which covers every SIMD
// alignment FFTW tells apart.
constexpr uintptr_t ALIGN_SPAN = 64;

// Every size is planned twice. A quick plan (estimated, well under a millisecond) serves the first
// transforms at once; the planner's best effort (measured: a second or more for large sizes) runs on
// a planner thread of its own and replaces the quick plan when it is ready, so that no command
// waits for it and a run that transforms a size once pays nothing for it. A first transform of
// another size asked for while a measurement runs waits for the planner; the bound on the
// measurement bounds that wait, and the quiet time before measuring spares the commands of a macro.
// A batch run makes the quick plans only.
constexpr unsigned QUICK_FLAGS = FFTW_ESTIMATE;
constexpr unsigned BEST_FLAGS = FFTW_MEASURE;
constexpr double BEST_PLANNING_SECONDS = 2.0;
// A measurement that runs into its bound gives no more than the quick plan (FFTW then returns its
// estimate), which happens on a busy machine: the size is measured once more later, with twice
// the bound.
constexpr int BEST_PLANNING_TRIES = 2;
// Measuring starts only when no new size has been asked for during this long, so that the
// commands of a macro that follow one another get their quick plans without waiting for it.
constexpr std::chrono::milliseconds QUIET_BEFORE_MEASURING{50};

// A batch run keeps to the quick plans: it plans only the transforms it does.
std::atomic<bool> quick_plans_only{false};

// Held while the program works on the user's input, so that measuring starts only when it has
// waited for input for QUIET_BEFORE_MEASURING.
std::atomic<bool> planner_held{false};

// The plans of one precision, kept for the run. FFTW's planner serves one caller at a time, so
// every planner call (making and destroying plans) holds planner_; the map and the queue of plans
// to improve are guarded by state_. Lock order: planner_, then state_. Executing a plan needs
// neither: FFTW executes plans from any thread, also while the planner runs.
template <typename P>
class plan_cache {
   public:
    // points, vectors, sign, alignment of the input, of the output (IN_PLACE for none)
    using key = std::tuple<int, int, int, int, int>;
    static constexpr int IN_PLACE = -1;

    // The plan for `howmany` vectors of n points in this direction from arrays aligned like `in`
    // into arrays aligned like `out` (the same array: in place); null when none can be made.
    typename P::plan get(int n, int howmany, int sign, void* in, void* out) {
        const key k{n, howmany, sign, P::alignment_of(in), in == out ? IN_PLACE : P::alignment_of(out)};
        // A command transforms row after row of one size: the plan this thread was given last
        // serves again without a lock while no plan has been improved or dropped since.
        static thread_local recent last;
        const uint64_t generation = generation_.load(std::memory_order_acquire);
        if (last.plan && last.generation == generation && last.k == k) return last.plan;
        {
            std::lock_guard<std::mutex> lock(state_);
            if (auto* e = find(k)) {
                last = recent{k, e->best ? e->best : e->quick, generation};
                return last.plan;
            }
        }
        std::lock_guard<std::mutex> planning(planner_);
        // An estimated plan leaves its arrays as they are, so it is made on the caller's own.
        typename P::plan quick = P::make(n, howmany, static_cast<typename P::cplx*>(in),
                                         static_cast<typename P::cplx*>(out), sign, QUICK_FLAGS);
        std::lock_guard<std::mutex> lock(state_);
        if (auto* e = find(k)) {
            // Made meanwhile by another thread.
            if (quick) P::destroy(quick);
            return e->best ? e->best : e->quick;
        }
        if (!quick) return nullptr;
        plans_.emplace(k, entry{quick, nullptr, reinterpret_cast<uintptr_t>(in) % ALIGN_SPAN,
                                reinterpret_cast<uintptr_t>(out) % ALIGN_SPAN});
        if (quick_plans_only) return quick;
        queue_.push_back(k);
        last_new_size_ = std::chrono::steady_clock::now();
        start_planner_thread();
        // A held planner is woken when it is let go, not now: waking a thread here could take the
        // processor from the command that asked.
        if (!planner_held) wake_.notify_all();
        return quick;
    }

    // The program's work began (held) or it waits for input again.
    void hold(bool held) {
        std::lock_guard<std::mutex> lock(state_);
        if (!held) quiet_from_ = std::chrono::steady_clock::now();
        wake_.notify_all();
    }

    int waiting() {
        std::lock_guard<std::mutex> lock(state_);
        return int(queue_.size());
    }

    void wait_for_best() {
        std::unique_lock<std::mutex> lock(state_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    void clear() {
        std::lock_guard<std::mutex> planning(planner_);
        std::lock_guard<std::mutex> lock(state_);
        queue_.clear();
        for (auto& [k, e] : plans_) {
            if (e.best) P::destroy(e.best);
            P::destroy(e.quick);
        }
        plans_.clear();
        ++generation_;
        // What the planner learnt by measuring goes too, so that the next best effort starts afresh.
        P::forget_wisdom();
        idle_.notify_all();
    }

   private:
    struct recent {
        key k;
        typename P::plan plan = nullptr;
        uint64_t generation = 0;
    };

    struct entry {
        typename P::plan quick;
        typename P::plan best;
        // Of the arrays the quick plan was asked for, within ALIGN_SPAN.
        uintptr_t in_offset;
        uintptr_t out_offset;
        // Measurements of the best effort made so far.
        int tries = 0;
    };

    entry* find(const key& k) {
        auto found = plans_.find(k);
        return found == plans_.end() ? nullptr : &found->second;
    }

    // Planning may overwrite its arrays (when measuring), so it runs on scratch arrays placed at the
    // offsets of the caller's.
    static typename P::plan make_on_scratch(const key& k, unsigned flags, const entry& e) {
        const auto [n, howmany, sign, in_alignment, out_alignment] = k;
        const bool in_place = out_alignment == IN_PLACE;
        const size_t span = size_t(n) * size_t(howmany) * sizeof(typename P::cplx) + ALIGN_SPAN;
        char* scratch = static_cast<char*>(P::alloc(in_place ? span : 2 * span));
        if (!scratch) return nullptr;
        const auto place = [&](char* from, uintptr_t offset) {
            const uintptr_t base = reinterpret_cast<uintptr_t>(from) % ALIGN_SPAN;
            return reinterpret_cast<typename P::cplx*>(from + (offset + ALIGN_SPAN - base) % ALIGN_SPAN);
        };
        auto* in = place(scratch, e.in_offset);
        auto* out = in_place ? in : place(scratch + span, e.out_offset);
        typename P::plan p = P::make(n, howmany, in, out, sign, flags);
        P::release(scratch);
        return p;
    }

    // Started at the first size; it lives as long as the process (the cache is never destroyed, so
    // a planning still running at exit touches nothing that is gone). When no thread can be had, the
    // quick plans serve and the next new size tries again.
    void start_planner_thread() {
        if (started_) return;
        try {
            std::thread([this] { improve_plans(); }).detach();
            started_ = true;
        } catch (const std::system_error&) {
            queue_.clear();
        }
    }

    void improve_plans() {
        for (;;) {
            key k;
            entry at{};
            {
                std::unique_lock<std::mutex> lock(state_);
                // Measuring waits for sizes to improve, the program not working on the user's
                // input, and a quiet time after the last new size and the end of the last work.
                for (;;) {
                    wake_.wait(lock, [this] { return !queue_.empty() && !planner_held; });
                    const auto start = std::max(last_new_size_, quiet_from_) + QUIET_BEFORE_MEASURING;
                    if (std::chrono::steady_clock::now() >= start) break;
                    wake_.wait_until(lock, start);
                }
                k = queue_.front();
                queue_.pop_front();
                busy_ = true;
                if (entry* e = find(k)) at = *e;
            }
            std::lock_guard<std::mutex> planning(planner_);
            // FFTW keeps its bound for every planning that follows in the process, whoever plans:
            // it is lifted again once this measurement is made.
            const double bound = BEST_PLANNING_SECONDS * double(1 << at.tries);
            const auto began = std::chrono::steady_clock::now();
            P::set_time_limit(bound);
            typename P::plan best = make_on_scratch(k, BEST_FLAGS, at);
            P::set_time_limit(FFTW_NO_TIMELIMIT);
            const bool ran_out =
                std::chrono::steady_clock::now() - began >= std::chrono::duration<double>(bound);
            std::lock_guard<std::mutex> lock(state_);
            entry* e = find(k);
            if (e && best && !ran_out) {
                e->best = best;
                ++generation_;
            } else if (best)
                P::destroy(best);  // the plans were dropped meanwhile, or it is the estimate again
            if (e && ran_out && ++e->tries < BEST_PLANNING_TRIES) queue_.push_back(k);
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex planner_;
    std::mutex state_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<key, entry> plans_;
    std::deque<key> queue_;
    // Counts the plans improved and the times every plan was dropped.
    std::atomic<uint64_t> generation_{0};
    std::chrono::steady_clock::time_point last_new_size_;
    std::chrono::steady_clock::time_point quiet_from_;
    bool busy_ = false;
    bool started_ = false;
};

template <typename P>
plan_cache<P>& cache() {
    static plan_cache<P>* instance = new plan_cache<P>;
    return *instance;
}

bool is_power_of_two_count(int32_t n) {
    return n >= 1 && (n & (n - 1)) == 0;
}

// The transform of `howmany` vectors of n points from `in` into `out` (the same array: in place).
template <typename P>
int16_t transform(const std::complex<typename P::real>* in, std::complex<typename P::real>* out, int32_t n,
                  int32_t howmany, int16_t direction, bool any_length = false) {
    if (!in || !out || n < 1 || howmany < 1 || (!any_length && !is_power_of_two_count(n)) ||
        (direction != -1 && direction != 1))
        return 0;
    const long count = long(n) * howmany;
    if (n == 1) {
        std::copy(in, in + count, out);
        return 1;
    }
    if (!P::available()) return 0;
    const int sign = (direction == -1) ? FFTW_FORWARD : FFTW_BACKWARD;
    // An out-of-place plan keeps its input as it was (FFTW's default for complex transforms).
    auto* from = const_cast<std::complex<typename P::real>*>(in);
    typename P::plan p = cache<P>().get(n, howmany, sign, from, out);
    if (!p) return 0;
    P::run(p, reinterpret_cast<typename P::cplx*>(from), reinterpret_cast<typename P::cplx*>(out));
    if (direction == 1) {
        const typename P::real scale = typename P::real(1) / static_cast<typename P::real>(n);
        for (long i = 0; i < count; ++i) out[i] *= scale;
    }
    return 1;
}

}  // namespace

int16_t float_fft_4_2(std::complex<float>* data, int32_t n, int16_t direction) {
    return transform<single_precision>(data, data, n, 1, direction);
}

int16_t float_fft_rows(std::complex<float>* data, int32_t n, int32_t count, int16_t direction) {
    return transform<single_precision>(data, data, n, count, direction);
}

int16_t float_fft_rows_into(const std::complex<float>* in, std::complex<float>* out, int32_t n, int32_t count,
                            int16_t direction) {
    return transform<single_precision>(in, out, n, count, direction);
}

int16_t fft_4_2(std::complex<double>* data, int32_t n, int16_t direction) {
    return transform<double_precision>(data, data, n, 1, direction);
}

int16_t fftrad2(std::complex<float>* data, int32_t n, int16_t direction) {
    return transform<single_precision>(data, data, n, 1, direction);
}

int16_t fft_any_length(std::complex<double>* data, int32_t n, int16_t direction) {
    return transform<double_precision>(data, data, n, 1, direction, true);
}

bool fft_library_available() {
    return single_precision::available();
}

void fft_wait_for_best_plans() {
    cache<single_precision>().wait_for_best();
    cache<double_precision>().wait_for_best();
}

void fft_plan_quick_only(bool only) {
    quick_plans_only = only;
}

void fft_hold_planner(bool held) {
    if (planner_held.exchange(held) == held) return;
    cache<single_precision>().hold(held);
    cache<double_precision>().hold(held);
}

int fft_best_plans_waiting() {
    return cache<single_precision>().waiting() + cache<double_precision>().waiting();
}

void fft_forget_plans() {
    cache<single_precision>().clear();
    cache<double_precision>().clear();
}
