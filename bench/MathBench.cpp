// Hot paths of the engine maths: per-frame vector and rotation work and curve sampling.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/Math.h"

using namespace engine;

namespace {

// Reseeding on each call makes the vectors the same in every run, whatever drew random numbers
// before. They lie within 10 units of the origin.
std::vector<Vector3> SomeVectors(size_t n) {
    Random::InitState(42);
    std::vector<Vector3> v(n);
    for (auto& x : v) x = Random::insideUnitSphere() * 10.0f;
    return v;
}

void BM_Vector3AddNormalizeCross(benchmark::State& state) {
    const auto vs = SomeVectors(1024);
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index only because the set holds 1024 entries, a power of two; change
        // both together. At i = 1023 the partner is element 0.
        const Vector3& a = vs[i & 1023];
        const Vector3& b = vs[(i + 1) & 1023];
        Vector3 r = Vector3::Cross((a + b).normalized(), b);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_Vector3AddNormalizeCross);

std::vector<Quaternion> SomeRotations(size_t n) {
    Random::InitState(7);
    std::vector<Quaternion> q(n);
    for (auto& x : q) x = Quaternion::Euler(Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f));
    return q;
}

// Each iteration multiplies a different pair, so the product cannot be lifted out of the loop.
void BM_QuaternionMultiplyAndRotate(benchmark::State& state) {
    const auto qs = SomeRotations(1024);
    const auto vs = SomeVectors(1024);
    size_t i = 0;
    for (auto _ : state) {
        // The partner sits 7 places on, wrapping as well: i = 1020 pairs with element 3.
        const Quaternion q = qs[i & 1023] * qs[(i + 7) & 1023];
        // Forces the product to be produced in full before it is used for the rotation.
        benchmark::DoNotOptimize(q);
        Vector3 v = q * vs[i & 1023];
        benchmark::DoNotOptimize(v);
        ++i;
    }
}
BENCHMARK(BM_QuaternionMultiplyAndRotate);

void BM_QuaternionEuler(benchmark::State& state) {
    float angle = 0.0f;
    for (auto _ : state) {
        // The three angles grow at different rates, so the input changes between iterations.
        Quaternion q = Quaternion::Euler(angle, angle * 2.0f, angle * 0.5f);
        benchmark::DoNotOptimize(q);
        angle += 0.1f;
    }
}
BENCHMARK(BM_QuaternionEuler);

void BM_QuaternionEulerAngles(benchmark::State& state) {
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    for (auto _ : state) {
        Vector3 e = q.eulerAngles();
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_QuaternionEulerAngles);

void BM_AnimationCurveEvaluate8Keys(benchmark::State& state) {
    AnimationCurve curve;
    // Keys at times 0 to 7 take the uneven values 0, 4, 8, 1, 5, 9, 2, 6.
    for (int k = 0; k < 8; ++k) curve.AddKey(static_cast<float>(k), static_cast<float>((k * 37) % 11));
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 0.013f;
        // Starts over after about 539 steps, which keeps the samples within the keyed range and
        // visits every segment.
        if (t > 7.0f) t = 0.0f;
    }
}
BENCHMARK(BM_AnimationCurveEvaluate8Keys);

}  // namespace
