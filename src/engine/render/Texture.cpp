/*
 * Stores texture pixels on the CPU, decodes and encodes images, and copies between textures. A
 * Texture2D keeps its pixels as bytes or as floats, as its format decides, and `Store`, `Load` and
 * `Quantise` hide which. A RenderTexture may instead hold a pending fill that is run when its
 * pixels are needed. `Graphics::Blit` runs the pass registered for the material's shader, or
 * copies when there is none or it declines, and change counters let it recognise a destination
 * that already matches. The temporary pool, the active target and the blit log share one state,
 * which a player reset replaces.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "engine/render/PaintThreads.h"
#include "engine/render/SideView.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
// zlib's deflate in place of the writer's own, which is slow on large pictures (a capture is
// many times the window's size); the result is the same kind of PNG.
#define STBIW_ZLIB_COMPRESS DeflateForPng
#include <zlib.h>
#include <cstdlib>
// The PNG writer frees the returned buffer with free(), hence malloc here. Null tells it that
// compression failed.
static unsigned char* DeflateForPng(unsigned char* data, int length, int* outLength, int quality) {
    // The worst-case size, so that compress2 cannot run out of room even on data that does not
    // shrink.
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr) return nullptr;
    // Kept within zlib's 1 to 9; level 0 would store the data uncompressed.
    const int level = quality < 1 ? 1 : quality > 9 ? 9 : quality;
    if (compress2(out, &size, data, uLong(length), level) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = int(size);
    return out;
}
// stb reads PNG only: its JPEG reader does not check its tables (libjpeg-turbo reads those).
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

namespace engine {

// ---- Texture ---------------------------------------------------------------------------

void Texture::Reflect(Reflector& r) {
    Object::Reflect(r);
    r.Field("filterMode", filterMode_);
    r.Field("wrapMode", wrapMode_);
    r.Field("anisoLevel", anisoLevel_);
}

Vector2 Texture::texelSize() const {
    return {width() > 0 ? 1.0f / float(width()) : 0.0f, height() > 0 ? 1.0f / float(height()) : 0.0f};
}

// The answer for texture kinds that do not override it.
Color Texture::SamplePoint(int, int) const { return Color::clear; }

// ---- Texture2D -------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmap) : format_(format), mipmap_(mipmap) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // The engine fills a new texture with semi-transparent white; callers set what they need.
    Fill(Color(1, 1, 1, 0.8f));
}

// Whether a Color32 holds the format's pixels. The others stay as floats: a 5-bit step such as
// 1/31 is 8.2 of 255, which no byte holds exactly.
bool Texture2D::StoresBytes(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGB565:
        case TextureFormat::ARGB4444:
        case TextureFormat::RGBA4444:
        case TextureFormat::RGBAHalf:
        case TextureFormat::RGBAFloat: return false;
        default: return true;
    }
}

void Texture2D::Fill(const Color& c) {
    const Color q = Quantise(c);
    if (StoresBytes(format_)) {
        // Swapping with an empty vector gives the memory back, which clear() would not. At most
        // one of the two vectors is ever filled, and the other methods test `bytes_.empty()` to
        // learn which.
        std::vector<Color>().swap(pixels_);
        bytes_.assign(PixelCount(), Color32(q));
    } else {
        std::vector<Color32>().swap(bytes_);
        pixels_.assign(PixelCount(), q);
    }
}

// A quantised byte colour converts back to the very colour it came from (k / 255).
void Texture2D::Store(size_t index, const Color& c) {
    // The index must lie inside the texture; callers turn away an empty texture first, as neither
    // vector has an element then.
    if (!bytes_.empty()) bytes_[index] = Color32(Quantise(c));
    else pixels_[index] = Quantise(c);
}

Color Texture2D::Load(size_t index) const { return bytes_.empty() ? pixels_[index] : Color(bytes_[index]); }

int Texture2D::mipmapCount() const {
    if (!mipmap_) return 1;
    int n = 1;
    // Halves the longer side down to 1: 64 x 32 takes six halvings and so has 7 levels.
    for (int s = std::max(width_, height_); s > 1; s /= 2) ++n;
    return n;
}

Color Texture2D::Quantise(const Color& c) const {
    // Goes through Color32 itself, so a channel is rounded just as the stored bytes are.
    auto byte = [](float f) { return Color(Color32(Color(f, f, f, f))).r; };
    // Sixteen levels: 0.5 becomes 7.5 of 15, rounds to 8 and comes back as 0.533.
    auto bits4 = [](float f) { return std::round(Mathf::Clamp01(f) * 15.0f) / 15.0f; };
    switch (format_) {
        // Only alpha is kept; the colour reads back as white whatever was written.
        case TextureFormat::Alpha8: return {1, 1, 1, byte(c.a)};
        case TextureFormat::RGB24:
        case TextureFormat::DXT1: return {byte(c.r), byte(c.g), byte(c.b), 1};
        case TextureFormat::RGB565:
            return {std::round(Mathf::Clamp01(c.r) * 31.0f) / 31.0f, std::round(Mathf::Clamp01(c.g) * 63.0f) / 63.0f,
                    std::round(Mathf::Clamp01(c.b) * 31.0f) / 31.0f, 1};
        case TextureFormat::ARGB4444:
        case TextureFormat::RGBA4444: return {bits4(c.r), bits4(c.g), bits4(c.b), bits4(c.a)};
        case TextureFormat::RGBAHalf:
        case TextureFormat::RGBAFloat: return c;
        default: return Color(Color32(c));
    }
}

int Texture2D::Wrap(int v, int size) const {
    if (size <= 0) return 0;
    // Any mode other than Clamp repeats.
    if (wrapMode_ == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
    // The remainder keeps the sign of `v`, so a negative one is moved up by a whole size: -1 in a
    // width of 4 becomes 3.
    const int m = v % size;
    return m < 0 ? m + size : m;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (PixelCount() == 0) return Color::clear;
    return Load(size_t(Wrap(y, height_)) * size_t(width_) + size_t(Wrap(x, width_)));
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (PixelCount() == 0) return;
    Store(size_t(Wrap(y, height_)) * size_t(width_) + size_t(Wrap(x, width_)), c);
    // The change count is what makes a copy noted by `Graphics::NoteSameAs_` stale.
    ++pixelVersion_;
}

std::vector<Color> Texture2D::GetPixels() const {
    // An empty texture also comes this way and yields an empty vector.
    if (bytes_.empty()) return pixels_;
    return std::vector<Color>(bytes_.begin(), bytes_.end());
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
    // Blocks must lie wholly inside; unlike single pixels they do not wrap.
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > width_ || y + bh > height_)
        throw ArgumentException("Texture rectangle is out of bounds");
    std::vector<Color> out;
    out.reserve(size_t(bw) * size_t(bh));
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i) out.push_back(GetPixel(x + i, y + j));
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width_, height_, colors); }

void Texture2D::SetPixels(int x, int y, int bw, int bh, const std::vector<Color>& colors) {
    // Both checks come before the first write, so a refused call leaves the texture as it was.
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > width_ || y + bh > height_)
        throw ArgumentException("Texture rectangle is out of bounds");
    if (colors.size() != size_t(bw) * size_t(bh)) throw ArgumentException("Array size must be at least width*height");
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i) SetPixel(x + i, y + j, colors[size_t(j) * size_t(bw) + size_t(i)]);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!bytes_.empty()) return bytes_;
    std::vector<Color32> out;
    out.reserve(pixels_.size());
    for (const Color& c : pixels_) out.emplace_back(c);
    return out;
}

// Converted and passed on to `SetPixels`, so that its size check and the format's rounding apply
// here too.
void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    std::vector<Color> cs;
    cs.reserve(colors.size());
    for (const Color32& c : colors) cs.emplace_back(c);
    SetPixels(cs);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Texel centres lie at half steps, hence the 0.5: in a width of 4, u = 0.375 gives x = 1,
    // which is texel 1 with no blending. Neighbours past an edge follow the wrap mode, since they
    // are read with `GetPixel`.
    const float x = u * float(width_) - 0.5f, y = v * float(height_) - 0.5f;
    const float x0 = std::floor(x), y0 = std::floor(y);
    const float fx = x - x0, fy = y - y0;
    const int ix = int(x0), iy = int(y0);
    const Color bottom = Color::LerpUnclamped(GetPixel(ix, iy), GetPixel(ix + 1, iy), fx);
    const Color top = Color::LerpUnclamped(GetPixel(ix, iy + 1), GetPixel(ix + 1, iy + 1), fx);
    return Color::LerpUnclamped(bottom, top, fy);
}

// Writes take effect at once, so this moves no pixels; it only counts the call, marks a change and
// may drop the readable flag.
void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    ++applyCount_;
    ++pixelVersion_;
    if (makeNoLongerReadable) readable_ = false;
}

bool Texture2D::Resize(int width, int height) { return Resize(width, height, format_, mipmap_); }

bool Texture2D::Resize(int width, int height, TextureFormat format, bool mipmap) {
    if (width < 0 || height < 0) return false;
    width_ = width;
    height_ = height;
    format_ = format;
    mipmap_ = mipmap;
    // The old pixels are not kept. This must follow the new size and format, from which `Fill`
    // picks the storage and its length.
    Fill(Color::clear);
    ++pixelVersion_;
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool) {
    // Reads the active render texture, or the last rendered picture when none is active.
    Ref<RenderTexture> rt = RenderTexture::active();
    const SideView::Image* screen = rt ? nullptr : &SideView::LastImage();
    const int sx = int(source.x), sy = int(source.y), w = int(source.width), h = int(source.height);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int dx = destX + i, dy = destY + j;
            // Skipped here because `SetPixel` would wrap or clamp the position and overwrite a
            // pixel inside.
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            // Stays black when no picture has been rendered yet.
            Color c = Color::black;
            if (rt) c = rt->SamplePoint(sx + i, sy + j);
            else if (screen->width > 0) c = screen->GetPixel(sx + i, screen->height - 1 - (sy + j));
            SetPixel(dx, dy, c);
        }
}

namespace {
// Output callback of the PNG writer; `context` is the vector that receives the file.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> rgba;
    rgba.reserve(PixelCount() * 4);
    // PNG rows go top to bottom; ours start at the bottom.
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) {
            const Color32 c(Load(size_t(y) * size_t(width_) + size_t(x)));
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    std::vector<uint8_t> out;
    // A texture with no area gives an empty result, not a PNG.
    if (width_ > 0 && height_ > 0) stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, rgba.data(), width_ * 4);
    return out;
}

namespace {

// Takes 64-bit sizes so that the product of two 32-bit dimensions cannot overflow before it is
// compared.
bool WithinPixelCap(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width * height <= Texture2D::kMaxImagePixels;
}

bool IsPng(const std::vector<uint8_t>& data) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, so memcmp never reads past short data.
    return data.size() >= sizeof kSignature && std::memcmp(data.data(), kSignature, sizeof kSignature) == 0;
}

bool IsJpeg(const std::vector<uint8_t>& data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

struct JpegErrors {
    jpeg_error_mgr manager;  // first: libjpeg hands back its address
    std::jmp_buf jump;
    bool endedEarly = false;
};

// libjpeg requires that its error handler does not return. The jump lands at the setjmp in
// `DecodeJpeg`, which then returns false.
[[noreturn]] void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
// Warnings are not logged; the one that matters is a file that ends before its pixels do.
void OnJpegMessage(j_common_ptr info, int level) {
    // A negative level marks a warning. libjpeg carries on after a premature end of file, so the
    // flag is the only trace `DecodeJpeg` has of it.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErrors*>(info->err)->endedEarly = true;
}

// RGBA rows from the top into `rgba`. libjpeg reports a fault by a jump back here: nothing with
// a destructor is made between the setjmp and the calls that may jump (the buffer is the
// caller's, sized before decoding begins).
bool DecodeJpeg(const std::vector<uint8_t>& data, int& width, int& height, std::vector<uint8_t>& rgba) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    // The first pass returns 0 and goes on; a jump from `OnJpegError` returns 1. It has to be
    // armed before the first libjpeg call that can fail.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    // The header's size is checked before decompression starts and before the pixel buffer is
    // allocated.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !WithinPixelCap(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // A libjpeg-turbo extension that writes four bytes per pixel, so rows go straight into `rgba`.
    // It must come after the header is read, which sets a default, and before decompression
    // starts.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    // Checked again on the output size, because that is what the buffer and the row offsets are
    // computed from.
    if (info.output_components != 4 || !WithinPixelCap(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    try {
        rgba.resize(size_t(width) * size_t(height) * 4);
    } catch (const std::bad_alloc&) {
        // Running out of memory ends like any other failure: libjpeg's own memory is released and
        // the caller gets false.
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // Points at the next row's place in the buffer; libjpeg advances `output_scanline` as it
        // delivers rows.
        JSAMPROW row = rgba.data() + size_t(info.output_scanline) * size_t(width) * 4;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    // A file that ends early is refused, not shown half grey.
    const bool whole = info.output_scanline == info.output_height && !errors.endedEarly;
    // Finishing before all rows are read is itself an error in libjpeg, so a partial image is only
    // destroyed.
    if (whole) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return whole;
}

}  // namespace

bool Texture2D::LoadImage(const std::vector<uint8_t>& data) {
    int w = 0, h = 0, n = 0;
    // The upper bound keeps the later casts of the size to int in range.
    if (data.empty() || data.size() > size_t(1) << 30) return false;
    std::vector<uint8_t> jpeg;
    stbi_uc* png = nullptr;
    // The content decides the decoder, not a file name.
    if (IsPng(data)) {
        // The size from the header, before any pixel is decoded.
        if (!stbi_info_from_memory(data.data(), int(data.size()), &w, &h, &n) || !WithinPixelCap(uint64_t(w), uint64_t(h)))
            return false;
        // The final 4 asks for RGBA whatever the file holds, so both decoders leave the same
        // layout.
        png = stbi_load_from_memory(data.data(), int(data.size()), &w, &h, &n, 4);
        if (!png) return false;
    } else if (!IsJpeg(data) || !DecodeJpeg(data, w, h, jpeg)) {
        return false;
    }
    const uint8_t* img = png ? png : jpeg.data();
    // RGB24 is kept and every other format becomes RGBA32. Both store bytes, which is why the loop
    // below may write `bytes_` directly.
    Resize(w, h, format_ == TextureFormat::RGB24 ? TextureFormat::RGB24 : TextureFormat::RGBA32, mipmap_);
    const bool opaque = format_ == TextureFormat::RGB24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Decoded rows start at the top and the texture's at the bottom: with h = 4, y = 0
            // reads row 3.
            const uint8_t* p = img + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
            bytes_[size_t(y) * size_t(w) + size_t(x)] = Color32(p[0], p[1], p[2], opaque ? 255 : p[3]);
        }
    if (png) stbi_image_free(png);
    return true;
}

// Reports failure by a logged error and an empty reference instead of an exception. JPEG data
// loads too, since `LoadImage` goes by content.
Ref<Texture2D> Texture2D::LoadPNG(const std::string& path) {
    std::vector<uint8_t> bytes;
    try {
        bytes = File::ReadAllBytes(path);
    } catch (const std::exception& e) {
        Debug::LogError("Cannot read texture " + path + ": " + e.what());
        return {};
    }
    // The 2 x 2 size is only a start; a successful `LoadImage` replaces it.
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(2, 2);
    if (!t->LoadImage(bytes)) {
        Debug::LogError("Cannot decode texture " + path);
        Object::DestroyImmediate(t);
        return {};
    }
    t->set_name(Path::GetFileNameWithoutExtension(path));
    return t;
}

// ---- RenderTexture ---------------------------------------------------------------------

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(depth), format_(format) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

void RenderTexture::set_width(int w) {
    // The pixel array is sized on creation, so the dimensions are fixed until `Release`.
    if (created_) throw InvalidOperationException("Setting width of already created render texture is not supported!");
    width_ = std::max(w, 0);
}
void RenderTexture::set_height(int h) {
    if (created_) throw InvalidOperationException("Setting height of already created render texture is not supported!");
    height_ = std::max(h, 0);
}

bool RenderTexture::Create() {
    // Creating twice is harmless: pixels already there are kept.
    if (!created_) {
        pixels.assign(size_t(width_) * size_t(height_), Color::clear);
        ++pixelVersion_;
    }
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    // A fill not yet run is dropped with the pixels.
    later_ = nullptr;
    pixels.clear();
    pixels.shrink_to_fit();
}

Color RenderTexture::SamplePoint(int x, int y) const {
    if (!created_ || width_ <= 0 || height_ <= 0) return Color::clear;
    // Runs a pending fill, if any, before the pixels are read. Positions outside are clamped to
    // the edge.
    Realise();
    return pixels[size_t(std::clamp(y, 0, height_ - 1)) * size_t(width_) + size_t(std::clamp(x, 0, width_ - 1))];
}

void RenderTexture::Fill(const Color& c) {
    Create();
    // A pending fill would otherwise run later and paint over this colour.
    later_ = nullptr;
    std::fill(pixels.begin(), pixels.end(), c);
    ++pixelVersion_;
}

// Puts off working out the pixels until they are needed. A second call before then replaces the
// first fill, which never runs. The change is counted now, so copies noted earlier are stale at
// once.
void RenderTexture::SetPixelsLater_(std::function<void(std::vector<Color>&)> fill) {
    Create();
    later_ = std::move(fill);
    ++pixelVersion_;
}

void RenderTexture::RealiseNow() const {
    // Taken out first: the fill may read the texture's size, never its pixels.
    const std::function<void(std::vector<Color>&)> fill = std::move(later_);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly; the fill
    // then runs only once.
    later_ = nullptr;
    pixels.resize(size_t(width_) * size_t(height_));
    fill(pixels);
}

// Hands out the pixels without running a pending fill or clearing them. They may hold old values,
// so the caller must write every one.
std::vector<Color>& RenderTexture::pixelsToOverwrite_() {
    Create();
    later_ = nullptr;
    pixels.resize(size_t(width_) * size_t(height_));
    return pixels;
}

namespace {
// What a player reset forgets. Blit passes are kept outside it and so survive.
struct RenderState {
    struct Pooled {
        Ref<RenderTexture> rt;
        bool inUse;
    };
    std::vector<Pooled> pool;
    Ref<RenderTexture> active;
    std::vector<BlitRecord> blits;
};
RenderState& renderState() {
    static RenderState s;
    return s;
}
const bool kResetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetRender, [] { renderState() = RenderState(); });
    return true;
}();
}  // namespace

Ref<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format) {
    auto& pool = renderState().pool;
    // References to destroyed textures go first, as the search below calls methods on the rest.
    std::erase_if(pool, [](const RenderState::Pooled& p) { return !p.rt; });
    // Size, depth and format must all match exactly. A reused texture still holds its last user's
    // pixels; only a new one starts clear.
    for (auto& p : pool)
        if (!p.inUse && p.rt->width() == width && p.rt->height() == height && p.rt->depth() == depthBuffer &&
            p.rt->format() == format) {
            p.inUse = true;
            return p.rt;
        }
    Ref<RenderTexture> rt = Object::CreateObject<RenderTexture>(width, height, depthBuffer, format);
    rt->set_name("TempBuffer " + std::to_string(pool.size()));
    rt->Create();
    pool.push_back({rt, true});
    return rt;
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& temp) {
    // The texture stays in the pool, pixels included, for the next matching request. One that is
    // not from the pool is ignored.
    for (auto& p : renderState().pool)
        if (p.rt == temp && p.rt) p.inUse = false;
}

int RenderTexture::temporaryCount() {
    int n = 0;
    for (auto& p : renderState().pool) n += p.inUse && p.rt;
    return n;
}

Ref<RenderTexture> RenderTexture::active() { return renderState().active; }
void RenderTexture::set_active(const Ref<RenderTexture>& rt) { renderState().active = rt; }

// ---- Graphics --------------------------------------------------------------------------

namespace {
std::map<std::string, Graphics::BlitPass>& blitPasses() {
    // Made on first use, so passes can be registered during static initialisation in any order.
    static std::map<std::string, Graphics::BlitPass> passes;
    return passes;
}
}  // namespace

namespace {
// The last copy the effect chain noted, by the two textures' change counts then.
struct KnownCopy {
    // These pointers are only compared, never followed, so they may outlive their textures.
    const Texture* from = nullptr;
    const RenderTexture* to = nullptr;
    unsigned fromVersion = 0, toVersion = 0;
};
KnownCopy& knownCopy() {
    static KnownCopy k;
    return k;
}
}  // namespace

void Graphics::NoteSameAs_(const Texture& from, const RenderTexture& to) {
    // One copy is remembered at a time; noting another forgets the one before.
    knownCopy() = {&from, &to, from.pixelVersion(), to.pixelVersion()};
}

bool Graphics::SameAs_(const Texture& from, const RenderTexture& to) {
    const KnownCopy& k = knownCopy();
    // A change to either texture raises its count and ends the match: noted at 5 and 9, a
    // `SetPixel` on the source makes it 6 and the answer is false.
    return k.from == &from && k.to == &to && k.fromVersion == from.pixelVersion() && k.toVersion == to.pixelVersion();
}

void Graphics::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& dest) { Blit(source, dest, {}, -1); }

void Graphics::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& dest, const Ref<Material>& mat, int pass) {
    auto& log = renderState().blits;
    // Bounded so that a long windowed run does not grow it without end.
    if (log.size() >= 4096) log.erase(log.begin(), log.begin() + 2048);
    // Logged before the checks below, so a blit that draws nothing still appears.
    log.push_back({source, dest, mat, pass, Time::frameCount()});
    const Texture* src = source.get();
    RenderTexture* dst = dest.get();
    if (!src || !dst || !src->HasPixels() || src->width() <= 0 || src->height() <= 0) return;
    dst->Create();
    // Asked before the destination is marked as changed, since the mark raises its count and would
    // make the note look stale. For the same reason the shortcut below notes the pair again.
    const bool same = SameAs_(*src, *dst);
    dst->MarkPixelsChanged_();
    const Material* m = mat.get();
    const Shader* shader = m ? m->shader().get() : nullptr;
    if (shader) {
        auto it = blitPasses().find(shader->name());
        // A pass that returns false has declined, and the plain copy follows as if the shader had
        // none.
        if (it != blitPasses().end() && it->second(*src, *dst, *m, pass)) return;
    }
    // A blit of a texture onto itself takes neither shortcut and goes to the sampling loop.
    const bool sameSize = src != dst && src->width() == dst->width() && src->height() == dst->height();
    // The effect chain's destination already holds its source's pixels: still the same, and
    // neither texture's pixels are looked at (they may not have been worked out yet).
    if (sameSize && same) return NoteSameAs_(*src, *dst);
    auto& px = dst->pixels_();
    // A copy of the same size is the pixels as they are (the frame's effect chains copy whole
    // screens through effects that have nothing to do).
    if (sameSize && px.size() == size_t(src->width()) * size_t(src->height())) {
        if (const Color* from = src->PixelData_()) {
            paintthreads::CopyBytes(from, px.data(), px.size() * sizeof(Color));
            return;
        }
        if (const Color32* from = src->PixelBytes_()) {
            // Byte pixels are converted to float colours one by one, so a raw memory copy would
            // not do.
            std::copy(from, from + px.size(), px.begin());
            return;
        }
    }
    // Nearest sampling with integer division: from width 8 to 4, x = 3 reads column 6; from 2 to
    // 4, the columns read are 0, 0, 1, 1.
    for (int y = 0; y < dst->height(); ++y)
        for (int x = 0; x < dst->width(); ++x)
            px[size_t(y) * size_t(dst->width()) + size_t(x)] =
                src->SamplePoint(x * src->width() / dst->width(), y * src->height() / dst->height());
}

// Registering a name again replaces its earlier pass.
void Graphics::SetBlitPass(const std::string& shaderName, BlitPass pass) { blitPasses()[shaderName] = std::move(pass); }

const std::vector<BlitRecord>& Graphics::blits() { return renderState().blits; }
void Graphics::ClearBlits() { renderState().blits.clear(); }

}  // namespace engine
