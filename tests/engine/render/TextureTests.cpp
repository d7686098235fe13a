// Texture2D pixels, filtering and PNG; render textures and recorded blits.
#include "engine/render/Material.h"
#include "engine/render/Raster.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>

using namespace engine;

namespace {

// Most significant byte first, as PNG stores its numbers: 300 becomes 00 00 01 2C.
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// The type must have four characters. The length counts the data alone, while the checksum covers
// type and data, so start is taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBig32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// A whole, valid grey PNG of the size, every pixel black; the rows are deflated one at a time.
std::vector<uint8_t> BlackPng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
    PutChunk(out, "IHDR", header);
    // Zeroed because deflateInit reads the allocator fields; null ones select zlib's own
    // allocator.
    z_stream z{};
    deflateInit(&z, 9);
    // Each PNG row starts with a filter byte, here 0 for no filter, followed by one grey byte a
    // pixel: hence width + 1 zeros.
    std::vector<uint8_t> row(size_t(width) + 1, 0), compressed, buffer(1 << 16);
    // One pass more than there are rows: the last has no input and only finishes the stream with
    // Z_FINISH.
    for (uint32_t y = 0; y <= height; ++y) {
        z.next_in = row.data();
        z.avail_in = y < height ? uInt(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        // A full buffer may mean that more output is waiting, so deflate runs again until it
        // leaves room. Stopping earlier would lose compressed bytes.
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            deflate(&z, flush);
            compressed.insert(compressed.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    PutChunk(out, "IDAT", compressed);
    PutChunk(out, "IEND", {});
    return out;
}

// A JPEG of the picture (RGB rows from the top) at the quality, made by libjpeg itself.
std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb) {
    jpeg_compress_struct info{};
    // Must live as long as info, which keeps a pointer to it. The standard handler ends the
    // process on a fatal error, so a failed encode does not return here.
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Null and zero make libjpeg allocate the buffer itself and grow it as needed; the caller then
    // has to free it.
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library's row type is not const, though compressing only reads the row.
        // next_scanline is advanced by jpeg_write_scanlines, which is what ends the loop.
        JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + size_t(info.next_scanline) * size_t(width) * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Pointer and size are final only after jpeg_finish_compress has flushed the last bytes, so
    // the copy comes after it.
    std::vector<uint8_t> out(memory, memory + size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor leaves the output buffer allocated.
    std::free(memory);
    return out;
}

// The offset of the first marker 0xFF `code` in a JPEG (past the start marker).
size_t FindMarker(const std::vector<uint8_t>& jpeg, uint8_t code) {
    // Compares raw byte pairs and does not step from segment to segment. The search begins at 2,
    // so a result of 0 can only mean that nothing was found.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
    return 0;
}

class TextureTest : public testsupport::EngineTest {};

TEST_F(TextureTest, PixelsQuantiseToTheFormat) {
    const struct {
        TextureFormat format;
        Color in, out;
    } cases[] = {
        {TextureFormat::RGBA32, {0.5f, 0.25f, 1, 0.2f}, Color(Color32(128, 64, 255, 51))},
        {TextureFormat::RGB24, {0.5f, 0.25f, 1, 0.2f}, Color(Color32(128, 64, 255, 255))},
        {TextureFormat::Alpha8, {0.5f, 0.25f, 1, 0.2f}, Color(1, 1, 1, Color(Color32(0, 0, 0, 51)).a)},
        {TextureFormat::RGBAFloat, {0.5f, 0.25f, 1.5f, 0.2f}, {0.5f, 0.25f, 1.5f, 0.2f}},
    };
    // At 8 bits 0.5 * 255 = 127.5 becomes 128, 0.25 gives 64 and 0.2 gives 51. RGB24 reads back
    // opaque, Alpha8 reads back white with its alpha, and the float format keeps even 1.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        Ref<Texture2D> t = Object::CreateObject<Texture2D>(4, 2, c.format, false);
        t->SetPixel(1, 1, c.in);
        EXPECT_EQ(t->GetPixel(1, 1), c.out);
        EXPECT_EQ(t->mipmapCount(), 1);
    }
    // The levels halve the longer side down to 1: 256, 128, 64, 32, 16, 8, 4, 2, 1 make nine.
    EXPECT_EQ(Object::CreateObject<Texture2D>(256, 128)->mipmapCount(), 9);
}

// 8-bit textures keep a byte a channel (a quarter of a colour's size); formats of other depths
// keep colours. Either way the rasteriser samples the same colours as the texture's own reads.
TEST_F(TextureTest, EightBitPixelsAreKeptAsBytesAndSampleAsTheirColours) {
    const struct {
        TextureFormat format;
        bool bytes;
    } cases[] = {{TextureFormat::RGBA32, true}, {TextureFormat::RGB24, true}, {TextureFormat::Alpha8, true},
                 {TextureFormat::ARGB4444, false}, {TextureFormat::RGBAFloat, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        Ref<Texture2D> t = Object::CreateObject<Texture2D>(4, 4, c.format, false);
        // Red follows x and green follows y, so a read with swapped or shifted coordinates gives a
        // different colour.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color(0.1f * float(x), 0.23f * float(y), 0.7f, 0.31f * float(x + y) / 2));
        // Exactly one of the two stores is present for a format; the other accessor returns null.
        EXPECT_EQ(t->PixelBytes_() != nullptr, c.bytes);
        EXPECT_EQ(t->PixelData_() != nullptr, !c.bytes);
        for (const bool bilinear : {false, true}) {
            t->set_filterMode(bilinear ? FilterMode::Bilinear : FilterMode::Point);
            // Made after the filter mode is set, once for each mode.
            const raster::Sampler s = raster::Sampler::Of(t.get());
            ASSERT_TRUE(s.IsSet());
            // On a 4 x 4 texture 0.375 * 4 = 1.5 and 0.625 * 4 = 2.5, the centre of texel (1, 2).
            EXPECT_EQ(s.Sample(0.375f, 0.625f), bilinear ? t->GetPixelBilinear(0.375f, 0.625f) : t->GetPixel(1, 2));
        }
        // Rows of four from the bottom: index 6 is 1 * 4 + 2, the texel (2, 1).
        EXPECT_EQ(t->GetPixels()[6], t->GetPixel(2, 1));
    }
    // A decoded picture is kept as bytes, and resizing to a float format changes the store.
    Ref<Texture2D> png = Object::CreateObject<Texture2D>(1, 1);
    ASSERT_TRUE(png->LoadImage(Object::CreateObject<Texture2D>(8, 8)->EncodeToPNG()));
    EXPECT_NE(png->PixelBytes_(), nullptr);
    png->Resize(8, 8, TextureFormat::RGBAFloat, false);
    EXPECT_EQ(png->PixelBytes_(), nullptr);
    EXPECT_NE(png->PixelData_(), nullptr);
}

// Repeat is the mode a new texture starts with. On four texels 4 wraps to 0 and -1 to 3; clamped,
// 10 stops at 3 and -5 at 0.
TEST_F(TextureTest, CoordinatesWrapOrClamp) {
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(4, 4);
    t->SetPixel(0, 0, Color::red);
    t->SetPixel(3, 3, Color::blue);
    EXPECT_EQ(t->GetPixel(4, 4), Color::red);    // repeat
    EXPECT_EQ(t->GetPixel(-1, -1), Color::blue);
    t->set_wrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(t->GetPixel(10, 10), Color::blue);
    EXPECT_EQ(t->GetPixel(-5, -5), Color::red);
}

TEST_F(TextureTest, BilinearBlendsBetweenTexelCentres) {
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(2, 2, TextureFormat::RGBAFloat, false);
    // With repeat, the sample at (0, 1) below would blend in texels from the opposite edges.
    t->set_wrapMode(TextureWrapMode::Clamp);
    t->SetPixels({Color::black, Color::white, Color::red, Color::blue});  // bottom row first
    EXPECT_EQ(t->GetPixelBilinear(0.25f, 0.25f), Color::black);  // texel centre
    // 0.5 * 2 - 0.5 = 0.5, halfway between the two bottom texels, black and white.
    EXPECT_EQ(t->GetPixelBilinear(0.5f, 0.25f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(t->GetPixelBilinear(0.25f, 0.5f), Color(0.5f, 0, 0, 1));
    // The mean of all four texels: red (0 + 1 + 1 + 0) / 4 = 0.5, green 1 / 4 = 0.25, blue 2 / 4 =
    // 0.5.
    EXPECT_EQ(t->GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.25f, 0.5f, 1));
    EXPECT_EQ(t->GetPixelBilinear(0.0f, 1.0f), Color::red);  // clamped at the edge
}

TEST_F(TextureTest, SetPixelsChecksSizes) {
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(2, 2);
    EXPECT_THROW(t->SetPixels({Color::red}), ArgumentException);
    // A 2 x 2 block from (1, 1) would reach column and row 2, past the edge; blocks do not wrap as
    // single reads do.
    EXPECT_THROW(t->GetPixels(1, 1, 2, 2), ArgumentException);
    // One wide and two high: red goes to (1, 0) and green above it to (1, 1).
    t->SetPixels(1, 0, 1, 2, {Color::red, Color::green});
    EXPECT_EQ(t->GetPixel(1, 1), Color::green);
    EXPECT_EQ(t->GetPixels32()[1], Color32(255, 0, 0, 255));
}

TEST_F(TextureTest, PngRoundTripKeepsPixelsAndOrientation) {
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(3, 2);
    // Six different pixels in a picture that is not square show up flipped rows or swapped axes.
    // The white pixel of alpha 0 checks that colour survives under full transparency.
    const std::vector<Color32> px = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                     {10, 20, 30, 40}, {255, 255, 255, 0}, {1, 2, 3, 255}};
    t->SetPixels32(px);
    const auto png = t->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Ref<Texture2D> back = Object::CreateObject<Texture2D>(1, 1);
    ASSERT_TRUE(back->LoadImage(png));
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->GetPixels32(), px);
    EXPECT_FALSE(back->LoadImage({1, 2, 3, 4}));
    EXPECT_EQ(back->width(), 3);  // untouched by bad data
    EXPECT_FALSE(Texture2D::LoadPNG("/no/such/file.png").IsSet());
    EXPECT_TRUE(Debug::Contains("/no/such/file.png"));
}

// A picture of more than 8192 x 8192 pixels is refused from its header, before anything is
// decoded (a small file can name a huge size); the texture keeps what it had.
TEST_F(TextureTest, APictureOverThePixelCapIsRefusedBeforeDecoding) {
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(2, 2);
    // Shows that BlackPng makes files the loader accepts, so the refusal of the huge one comes
    // from its size.
    const std::vector<uint8_t> small = BlackPng(300, 200);
    ASSERT_TRUE(t->LoadImage(small));
    EXPECT_EQ(t->width(), 300);
    EXPECT_EQ(t->GetPixel(299, 199), Color::black);
    // One column over the cap: 8193 * 8192 is 8192 pixels more than allowed. All zeros, its 67
    // million bytes deflate to less than a mebibyte.
    const std::vector<uint8_t> huge = BlackPng(8193, 8192);
    EXPECT_LT(huge.size(), 1u << 20);
    EXPECT_FALSE(t->LoadImage(huge));
    EXPECT_EQ(t->width(), 300);
    // A JPEG that names a size past the cap, the same.
    std::vector<uint8_t> jpeg = EncodeJpeg(16, 16, std::vector<uint8_t>(16 * 16 * 3, 200));
    // 0xC0 marks the baseline frame header, which holds the picture's size.
    const size_t frame = FindMarker(jpeg, 0xC0);
    ASSERT_GT(frame, 0u);
    // After the marker come two bytes of length and one of precision, so height is at 5 and 6 and
    // width at 7 and 8: 65535 each.
    jpeg[frame + 5] = 0xFF, jpeg[frame + 6] = 0xFF, jpeg[frame + 7] = 0xFF, jpeg[frame + 8] = 0xFF;
    EXPECT_FALSE(t->LoadImage(jpeg));
    EXPECT_EQ(t->width(), 300);
}

// JPEG is read by a decoder that checks its tables: a good file loads with its colours, a
// damaged table or a file cut short is refused and the texture keeps what it had.
TEST_F(TextureTest, JpegLoadsAndADamagedOneIsRefused) {
    const int w = 24, h = 16;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = y < h / 2 ? 230 : 20, p[1] = 40, p[2] = y < h / 2 ? 20 : 220;  // red over blue
        }
    const std::vector<uint8_t> jpeg = EncodeJpeg(w, h, rgb);
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(2, 2);
    ASSERT_TRUE(t->LoadImage(jpeg));
    EXPECT_EQ(t->width(), w);
    EXPECT_EQ(t->height(), h);
    // Row h - 3 = 13 from the bottom is row 2 from the top, in the red half. Both probes keep away
    // from the colour edge, and the tolerance of 12 allows for lossy compression.
    const Color32 top(t->GetPixel(4, h - 3)), bottom(t->GetPixel(4, 2));  // rows from the bottom
    EXPECT_NEAR(top.r, 230, 12);
    EXPECT_NEAR(top.b, 20, 12);
    EXPECT_NEAR(bottom.r, 20, 12);
    EXPECT_NEAR(bottom.b, 220, 12);
    EXPECT_EQ(top.a, 255);

    std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
    {
        // A Huffman table claiming more codes than a table holds.
        std::vector<uint8_t> bad = jpeg;
        // 0xC4 marks a Huffman table: two bytes of length, one of class and number, then from
        // offset 5 sixteen counts, one for each code length. All at 255 they claim 4080 codes,
        // where a table holds at most 256.
        const size_t table = FindMarker(bad, 0xC4);
        ASSERT_GT(table, 0u);
        for (size_t k = 0; k < 16; ++k) bad[table + 5 + k] = 0xFF;
        damaged.emplace_back("huffman counts", bad);
    }
    {
        // Code lengths that overflow their bit count.
        std::vector<uint8_t> bad = jpeg;
        const size_t table = FindMarker(bad, 0xC4);
        // Three codes of one bit, where only 0 and 1 exist. The total of 3 is small, so a check of
        // the total alone would let it pass.
        for (size_t k = 0; k < 16; ++k) bad[table + 5 + k] = k == 0 ? 3 : 0;
        damaged.emplace_back("huffman lengths", bad);
    }
    damaged.emplace_back("cut short", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2)));
    // 0xDA starts the scan, so this copy ends with its tables whole and no picture data at all.
    damaged.emplace_back("header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(FindMarker(jpeg, 0xDA))));
    damaged.emplace_back("neither PNG nor JPEG", std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
    for (const auto& [label, bytes] : damaged) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(t->LoadImage(bytes));
        // Still the width from the good load above, after each refusal in turn.
        EXPECT_EQ(t->width(), w);
    }
}

TEST_F(TextureTest, TemporariesAreReusedAfterRelease) {
    Ref<RenderTexture> a = RenderTexture::GetTemporary(64, 64, 16);
    Ref<RenderTexture> b = RenderTexture::GetTemporary(64, 64, 16);
    // The first is still in use, so an equal request has to get another texture.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsCreated());
    EXPECT_EQ(RenderTexture::temporaryCount(), 2);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64, 16), a);
    // Differs in width, and the released texture has just been handed out again.
    EXPECT_NE(RenderTexture::GetTemporary(32, 64, 16), a);
    Ref<RenderTexture> rt = Object::CreateObject<RenderTexture>(8, 8, 0);
    EXPECT_FALSE(rt->IsCreated());
    rt->Create();
    // The size is fixed while the texture is created; Release unlocks it.
    EXPECT_THROW(rt->set_width(16), InvalidOperationException);
    rt->Release();
    rt->set_width(16);
    EXPECT_EQ(rt->width(), 16);
}

TEST_F(TextureTest, BlitIsRecordedAndCopiesPixels) {
    // The list of blits is static, so it is emptied for the count below to cover this blit alone.
    Graphics::ClearBlits();
    Ref<Texture2D> src = Object::CreateObject<Texture2D>(2, 2);
    src->SetPixels({Color::red, Color::green, Color::blue, Color::white});
    Ref<RenderTexture> dst = Object::CreateObject<RenderTexture>(4, 4, 0);
    Ref<Material> mat = Object::CreateObject<Material>();
    Graphics::Blit(src, dst, mat, 2);
    ASSERT_EQ(Graphics::blits().size(), 1u);
    EXPECT_EQ(Graphics::blits()[0].material, mat);
    EXPECT_EQ(Graphics::blits()[0].pass, 2);
    // Each source texel fills a 2 x 2 block of the target: (3, 0) comes from (1, 0), green, and
    // (0, 3) from (0, 1), blue.
    EXPECT_EQ(dst->SamplePoint(3, 0), Color::green);
    EXPECT_EQ(dst->SamplePoint(0, 3), Color::blue);
    // Reading back through the active render texture.
    RenderTexture::set_active(dst);
    Ref<Texture2D> read = Object::CreateObject<Texture2D>(4, 4);
    read->ReadPixels({0, 0, 4, 4}, 0, 0);
    // The active texture is static state too; unset here, it is not left pointing at dst.
    RenderTexture::set_active({});
    EXPECT_EQ(read->GetPixel(3, 3), Color::white);
}

}  // namespace
