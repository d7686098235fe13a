#pragma once
// Textures: Texture2D keeps its pixels on the CPU (formats quantise as the GPU would store
// them), RenderTexture is a size, depth and format with a pixel buffer once created, and
// Graphics::Blit records each call so that tests and the window can see what ran.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Material;

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
enum class TextureFormat {
    Alpha8 = 1, ARGB4444 = 2, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, RGB565 = 7, DXT1 = 10, DXT5 = 12,
    RGBA4444 = 13, BGRA32 = 14, RGBAHalf = 17, RGBAFloat = 20,
};
enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, RGB565 = 4, ARGB4444 = 5, Default = 7, ARGBFloat = 11 };
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2 };

class Texture : public Object {
    ENGINE_TYPE(Texture, Object)
public:
    Texture() = default;
    void Reflect(Reflector& r) override;

    virtual int width() const { return width_; }
    virtual int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void set_filterMode(FilterMode m) { filterMode_ = m; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(TextureWrapMode m) { wrapMode_ = m; }
    int anisoLevel() const { return anisoLevel_; }
    void set_anisoLevel(int l) { anisoLevel_ = l; }
    float mipMapBias() const { return mipMapBias_; }
    void set_mipMapBias(float b) { mipMapBias_ = b; }
    Vector2 texelSize() const;

    // Pixel access for readers that do not care about the texture kind (blits, the side
    // view); false when the texture holds no pixels.
    virtual bool HasPixels() const { return false; }
    virtual Color SamplePoint(int x, int y) const;
    // The pixels in place (bottom row first, width x height), for the rasteriser: as colours, or
    // as bytes for a texture of an 8-bit format (a quarter of the memory); of a texture with
    // pixels exactly one of the two is set, the other is null.
    virtual const Color* PixelData_() const { return nullptr; }
    virtual const Color32* PixelBytes_() const { return nullptr; }
    // Bumped whenever the pixels change (written, loaded, resized, rendered into, applied), so
    // that a copy made from them (a window's upload, a cache) knows it is stale.
    unsigned pixelVersion() const { return pixelVersion_; }
    void MarkPixelsChanged_() { ++pixelVersion_; }

protected:
    unsigned pixelVersion_ = 0;
    int width_ = 0, height_ = 0;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    int anisoLevel_ = 1;
    float mipMapBias_ = 0.0f;
};

class Texture2D : public Texture {
    ENGINE_TYPE(Texture2D, Texture)
public:
    Texture2D() : Texture2D(2, 2) {}
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmap = true);

    TextureFormat format() const { return format_; }
    int mipmapCount() const;

    // Coordinates outside the texture wrap or clamp by wrapMode.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Row by row from the bottom-left.
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Throws ArgumentException when the array does not match the size.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& colors);
    // u, v in 0..1 over the whole texture; texel centres sit at (i + 0.5) / size.
    Color GetPixelBilinear(float u, float v) const;
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    bool Resize(int width, int height);
    bool Resize(int width, int height, TextureFormat format, bool mipmap);
    // Copies from the active render texture (or the side view's last screen image when
    // none is active); the source rect's origin is bottom-left.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    std::vector<uint8_t> EncodeToPNG() const;
    // Replaces size and pixels with the decoded PNG (or JPG); false on bad data, and on a picture
    // of more than kMaxImagePixels (refused before it is decoded). JPEG is read by libjpeg-turbo,
    // which checks its input; PNG by stb_image.
    bool LoadImage(const std::vector<uint8_t>& data);
    static constexpr uint64_t kMaxImagePixels = uint64_t(8192) * 8192;
    // A texture from a PNG file, or unset (with an error logged) when it cannot be read.
    static Ref<Texture2D> LoadPNG(const std::string& path);

    bool HasPixels() const override { return true; }
    Color SamplePoint(int x, int y) const override { return GetPixel(x, y); }
    const Color* PixelData_() const override { return pixels_.empty() ? nullptr : pixels_.data(); }
    const Color32* PixelBytes_() const override { return bytes_.empty() ? nullptr : bytes_.data(); }
    // True for the formats whose every channel is a byte (or absent): their pixels are kept as
    // bytes, which is exactly what Quantise leaves of a colour.
    static bool StoresBytes(TextureFormat format);
    bool isReadable() const { return readable_; }
    int applyCount() const { return applyCount_; }

private:
    Color Quantise(const Color& c) const;
    int Wrap(int v, int size) const;
    size_t PixelCount() const { return size_t(width_) * size_t(height_); }
    // Sizes the store the format uses (and empties the other), every pixel set to c.
    void Fill(const Color& c);
    void Store(size_t index, const Color& c);
    Color Load(size_t index) const;

    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipmap_ = true;
    bool readable_ = true;
    int applyCount_ = 0;
    std::vector<Color> pixels_;    // formats of more or fewer bits than a byte a channel
    std::vector<Color32> bytes_;   // 8-bit formats
};

class RenderTexture : public Texture {
    ENGINE_TYPE(RenderTexture, Texture)
public:
    RenderTexture() : RenderTexture(256, 256, 24) {}
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default);

    void set_width(int w);
    void set_height(int h);
    int depth() const { return depth_; }
    void set_depth(int d) { depth_ = d; }
    RenderTextureFormat format() const { return format_; }
    void set_format(RenderTextureFormat f) { format_ = f; }
    bool isPowerOfTwo() const { return isPowerOfTwo_; }
    void set_isPowerOfTwo(bool p) { isPowerOfTwo_ = p; }
    bool useMipMap() const { return useMipMap_; }
    void set_useMipMap(bool m) { useMipMap_ = m; }

    bool Create();
    void Release();
    bool IsCreated() const { return created_; }
    void DiscardContents() { discardCount_++; }
    int discardCount() const { return discardCount_; }

    // A pooled texture of the size; released ones of the same description are reused.
    static Ref<RenderTexture> GetTemporary(int width, int height, int depthBuffer = 0,
                                           RenderTextureFormat format = RenderTextureFormat::Default);
    static void ReleaseTemporary(const Ref<RenderTexture>& temp);
    // Temporaries handed out and not yet released.
    static int temporaryCount();
    static Ref<RenderTexture> active();
    static void set_active(const Ref<RenderTexture>& rt);

    // Pixels, created with the texture (cleared to transparent black); bottom row first.
    std::vector<Color>& pixels_() {
        Realise();
        return pixels;
    }
    bool HasPixels() const override { return created_; }
    Color SamplePoint(int x, int y) const override;
    const Color* PixelData_() const override {
        Realise();
        return created_ && !pixels.empty() ? pixels.data() : nullptr;
    }
    void Fill(const Color& c);

    // Pixels worked out only when first read or written (the side view's effect chain: a
    // texture that starts as the picture costs nothing while no effect looks at it). `fill`
    // gets the pixel store, sized, and writes every pixel; it runs at most once, on the thread
    // that first reads or writes the pixels. Counts as a change of the pixels; its running
    // does not (the pixels are what they were said to be).
    void SetPixelsLater_(std::function<void(std::vector<Color>&)> fill);
    // Drops a pending fill without running it: the pixels keep what they last held.
    void DropPixelsLater_() { later_ = nullptr; }
    bool PixelsLater_() const { return bool(later_); }
    // For a writer that sets every pixel: the store, sized, without running a pending fill.
    std::vector<Color>& pixelsToOverwrite_();

private:
    int depth_ = 24;
    RenderTextureFormat format_ = RenderTextureFormat::Default;
    bool isPowerOfTwo_ = false, useMipMap_ = false, created_ = false;
    int discardCount_ = 0;
    void Realise() const {
        if (later_) RealiseNow();
    }
    void RealiseNow() const;
    mutable std::vector<Color> pixels;
    mutable std::function<void(std::vector<Color>&)> later_;
};

// One recorded Graphics::Blit.
struct BlitRecord {
    Ref<Texture> source;
    Ref<RenderTexture> destination;  // unset: the screen
    Ref<Material> material;
    int pass = -1;
    int frame = 0;
};

class Graphics {
public:
    // Records the call and copies pixels when both ends have them (scaled, nearest).
    static void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& dest);
    static void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& dest, const Ref<Material>& mat,
                     int pass = -1);
    static const std::vector<BlitRecord>& blits();
    static void ClearBlits();

    // What a blit through a material of the shader does to the pixels (the software form of the
    // shader's passes): `dest` is created and as large as it is; false leaves the plain copy.
    using BlitPass = std::function<bool(const Texture& source, RenderTexture& dest, const Material& material, int pass)>;
    // One pass function per shader name, kept for the whole run (a later one replaces it).
    static void SetBlitPass(const std::string& shaderName, BlitPass pass);

    // `to` now holds a copy of `from`'s pixels (the side view's effect chain starts each
    // effect's destination so): until either changes, a plain blit of the same size from one to
    // the other has nothing to copy, and SameAs_ says so.
    static void NoteSameAs_(const Texture& from, const RenderTexture& to);
    static bool SameAs_(const Texture& from, const RenderTexture& to);
};

}  // namespace engine
