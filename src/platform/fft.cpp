#include "platform/fft.h"

#include <fftw3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// FFTW's two precisions behind one set of names.
struct single_precision {
    using real = float;
    using plan = fftwf_plan;
    using cplx = fftwf_complex;
    static plan make(int n, cplx* data, int sign, unsigned flags) {
        return fftwf_plan_dft_1d(n, data, data, sign, flags);
    }
    static void run(plan p, cplx* data) { fftwf_execute_dft(p, data, data); }
    static void destroy(plan p) { fftwf_destroy_plan(p); }
    static void* alloc(size_t bytes) { return fftwf_malloc(bytes); }
    static void release(void* p) { fftwf_free(p); }
};

struct double_precision {
    using real = double;
    using plan = fftw_plan;
    using cplx = fftw_complex;
    static plan make(int n, cplx* data, int sign, unsigned flags) {
        return fftw_plan_dft_1d(n, data, data, sign, flags);
    }
    static void run(plan p, cplx* data) { fftw_execute_dft(p, data, data); }
    static void destroy(plan p) { fftw_destroy_plan(p); }
    static void* alloc(size_t bytes) { return fftw_malloc(bytes); }
    static void release(void* p) { fftw_free(p); }
};

// Plans made with new-array execution in mind must see arrays of the same SIMD alignment as the
// array they were planned on; 64 bytes covers every vector unit FFTW uses.
constexpr uintptr_t ALIGN_SPAN = 64;

// Estimated plans: measuring gains about a quarter on large sizes but costs a second or more on the
// first transform of a size, and its choice (and so the last bits of the result) varies by run.
constexpr unsigned PLAN_FLAGS = FFTW_ESTIMATE;

template <typename P>
class plan_cache {
   public:
    ~plan_cache() { clear(); }

    // The plan for n points in this direction on arrays aligned like `data`; null when none.
    typename P::plan get(int n, int sign, const void* data) {
        uintptr_t offset = reinterpret_cast<uintptr_t>(data) % ALIGN_SPAN;
        std::lock_guard<std::mutex> lock(mutex_);
        auto key = std::make_tuple(n, sign, offset);
        auto found = plans_.find(key);
        if (found != plans_.end()) return found->second;
        typename P::plan p = make_on_scratch(n, sign, offset);
        if (p) plans_.emplace(key, p);
        return p;
    }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& entry : plans_) P::destroy(entry.second);
        plans_.clear();
    }

   private:
    // Planning may overwrite its array (when measuring), so it runs on a scratch array placed at the
    // alignment of the caller's.
    static typename P::plan make_on_scratch(int n, int sign, uintptr_t offset) {
        size_t bytes = static_cast<size_t>(n) * sizeof(typename P::cplx) + ALIGN_SPAN;
        char* scratch = static_cast<char*>(P::alloc(bytes));
        if (!scratch) return nullptr;
        uintptr_t base = reinterpret_cast<uintptr_t>(scratch) % ALIGN_SPAN;
        char* at = scratch + (offset + ALIGN_SPAN - base) % ALIGN_SPAN;
        typename P::plan p = P::make(n, reinterpret_cast<typename P::cplx*>(at), sign, PLAN_FLAGS);
        P::release(scratch);
        return p;
    }

    std::mutex mutex_;
    std::map<std::tuple<int, int, uintptr_t>, typename P::plan> plans_;
};

template <typename P>
plan_cache<P>& cache() {
    static plan_cache<P> instance;
    return instance;
}

bool is_power_of_two_count(int32_t n) {
    return n >= 1 && (n & (n - 1)) == 0;
}

template <typename P>
int16_t transform(std::complex<typename P::real>* data, int32_t n, int16_t direction,
                  bool any_length = false) {
    if (!data || n < 1 || (!any_length && !is_power_of_two_count(n)) || (direction != -1 && direction != 1))
        return 0;
    if (n == 1) return 1;
    int sign = (direction == -1) ? FFTW_FORWARD : FFTW_BACKWARD;
    typename P::plan p = cache<P>().get(n, sign, data);
    if (!p) return 0;
    P::run(p, reinterpret_cast<typename P::cplx*>(data));
    if (direction == 1) {
        const typename P::real scale = typename P::real(1) / static_cast<typename P::real>(n);
        for (int32_t i = 0; i < n; ++i) data[i] *= scale;
    }
    return 1;
}

}  // namespace

int16_t float_fft_4_2(std::complex<float>* data, int32_t n, int16_t direction) {
    return transform<single_precision>(data, n, direction);
}

int16_t fft_4_2(std::complex<double>* data, int32_t n, int16_t direction) {
    return transform<double_precision>(data, n, direction);
}

int16_t fftrad2(std::complex<float>* data, int32_t n, int16_t direction) {
    return transform<single_precision>(data, n, direction);
}

int16_t fft_any_length(std::complex<double>* data, int32_t n, int16_t direction) {
    return transform<double_precision>(data, n, direction, true);
}

void fft_forget_plans() {
    cache<single_precision>().clear();
    cache<double_precision>().clear();
}
