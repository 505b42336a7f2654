// The octree quantizer in ns per pixel, against the plain build of the same
// octree; the palettes are checked identical before anything is timed.
#include "ReferenceQuantizer.h"
#include "SyntheticImages.h"
#include "image/ColorQuantizer.h"
#include "image/PaletteDither.h"
#include "tests/image/QtImageCalls.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Each subject pairs a picture with its packed DIB, the bytes both quantizers read.
struct Subject {
    const char* name;
    QImage image;
    QByteArray dib;
};

Subject& Screenshot()
{
    // Function-local statics draw each picture once per process. The DIB is built on the first
    // call and then shared by every benchmark and by SamePalettes.
    static Subject s{"screenshot 1920x1080", ScreenshotLikeImage(1920, 1080), {}};
    if (s.dib.isEmpty())
        s.dib = MakePackedDib(s.image);
    return s;
}

Subject& Photo()
{
    static Subject s{"photo 3840x2160", PhotoLikeImage(3840, 2160), {}};
    if (s.dib.isEmpty())
        s.dib = MakePackedDib(s.image);
    return s;
}

const std::uint8_t* Bytes(const QByteArray& b)
{
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

// kIsRate divides the value by the elapsed seconds and kInvert flips the result, giving seconds ×
// 1e9 / (pixels × iterations), which is ns per pixel. For example, 10 rounds over 1920 × 1080 =
// 2,073,600 pixels in 0.1 s gives 0.1 / 0.020736 ≈ 4.82.
void PerPixel(benchmark::State& state, const Subject& s)
{
    const double pixels = double(s.image.width()) * s.image.height();
    state.counters["ns_per_px"] =
        benchmark::Counter(pixels * double(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <Subject& (*Pick)()>
void Fast(benchmark::State& state)
{
    const Subject& s = Pick();
    for (auto _ : state) {
        // A new quantizer in every round means each pass times the whole build. It uses the same
        // arguments as Plain and SamePalettes, so the timed palettes are the ones checked.
        ColorQuantizer q(256, 7);
        q.ProcessImage(Bytes(s.dib), std::size_t(s.dib.size()));
        std::array<RgbQuad, 256> palette{};
        q.SetColorTable(palette.data());
        // DoNotOptimize keeps the palette, and the work that filled it, from being dropped as
        // unused.
        benchmark::DoNotOptimize(palette);
    }
    PerPixel(state, s);
}

template <Subject& (*Pick)()>
void Plain(benchmark::State& state)
{
    const Subject& s = Pick();
    for (auto _ : state) {
        ReferenceQuantizer q(256, 7);
        q.ProcessImage(Bytes(s.dib));
        std::array<ReferencePaletteEntry, 256> palette{};
        q.SetColorTable(palette.data());
        benchmark::DoNotOptimize(palette);
    }
    PerPixel(state, s);
}

template <Subject& (*Pick)()>
void Diffusion(benchmark::State& state)
{
    const Subject& s = Pick();
    // The palette is built once before the loop, so only ReduceToPalette is timed.
    ColorQuantizer q(256, 7);
    q.ProcessImage(Bytes(s.dib), std::size_t(s.dib.size()));
    std::array<RgbQuad, 256> palette{};
    q.SetColorTable(palette.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReduceToPalette(s.image, palette.data(), 256, true));
    PerPixel(state, s);
}

// The diffusion alone on 1, 2 or 4 threads (the state's argument), in
// wall time: what the walks side by side gain.
template <Subject& (*Pick)()>
void DiffusionThreads(benchmark::State& state)
{
    const Subject& s = Pick();
    ColorQuantizer q(256, 7);
    q.ProcessImage(Bytes(s.dib), std::size_t(s.dib.size()));
    std::array<RgbQuad, 256> palette{};
    q.SetColorTable(palette.data());
    // The conversion to RGB32 and the raster happen before the loop. Only MapToPalette is timed,
    // writing into the same output raster every round.
    const Raster image = RasterOfImage(s.image.convertToFormat(QImage::Format_RGB32));
    Raster out(image.Width(), image.Height(), PixelFormat::Indexed8);
    for (auto _ : state)
        MapToPalette(image, palette.data(), 256, true, out, nullptr, int(state.range(0)));
    PerPixel(state, s);
}

bool SamePalettes(const Subject& s)
{
    ColorQuantizer fast(256, 7);
    ReferenceQuantizer plain(256, 7);
    fast.ProcessImage(Bytes(s.dib), std::size_t(s.dib.size()));
    plain.ProcessImage(Bytes(s.dib));
    std::array<RgbQuad, 256> a{};
    std::array<ReferencePaletteEntry, 256> b{};
    fast.SetColorTable(a.data());
    plain.SetColorTable(b.data());
    // Palettes count as identical only when the leaf counts agree and the two 256-entry arrays
    // match byte for byte.
    const bool same =
        fast.GetLeafCount() == plain.LeafCount() && std::memcmp(a.data(), b.data(), sizeof a) == 0;
    std::printf("%s: %u leaves, palettes %s\n", s.name, fast.GetLeafCount(),
                same ? "identical" : "DIFFER");
    return same;
}

}  // namespace

BENCHMARK(Fast<Screenshot>)->Name("quantizer/screenshot_1920x1080")->Unit(benchmark::kMillisecond);
BENCHMARK(Plain<Screenshot>)
    ->Name("plain_octree/screenshot_1920x1080")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Fast<Photo>)->Name("quantizer/photo_3840x2160")->Unit(benchmark::kMillisecond);
BENCHMARK(Plain<Photo>)->Name("plain_octree/photo_3840x2160")->Unit(benchmark::kMillisecond);
BENCHMARK(Diffusion<Screenshot>)
    ->Name("diffusion/screenshot_1920x1080")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Diffusion<Photo>)->Name("diffusion/photo_3840x2160")->Unit(benchmark::kMillisecond);
// UseRealTime reports wall time, which is what running on several threads can shorten.
BENCHMARK(DiffusionThreads<Screenshot>)
    ->Name("diffusion_threads/screenshot_1920x1080")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Exit code 1 comes before any timing when either palette pair differs. The || skips the photo
    // check once the screenshot has failed.
    if (!SamePalettes(Screenshot()) || !SamePalettes(Photo()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
