#pragma once
// Type faces for measuring and painting text, read with stb_truetype, the same headless and in
// the window. A face is named by its file name with case, spaces, '-' and '_' ignored ("DejaVu
// Sans Bold" is DejaVuSans-Bold.ttf) and looked for in the standard font folders
// ($XDG_DATA_HOME/fonts, ~/.fonts, each $XDG_DATA_DIRS entry's fonts/, /usr/share/fonts,
// /usr/local/share/fonts), or given as a file path. No path of a face is written in the code.
//
// A `FontChain` is the faces a text is drawn with: the face asked for (in its bold or italic
// cut when there is one), then the default family (DejaVu Sans), then every other installed face
// in folder order; each character comes from the first face that has it. Sizes are pixels per em
// (the size SDL_ttf opens a face at). With no face installed at all, text measures by the old
// fixed metric (0.6 of the size per character) and paints nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Null when the file can't be read or is not a TrueType/OpenType face.
    static std::unique_ptr<FontFace> Load(const std::string& path);

    const std::string& path() const { return path_; }
    bool HasGlyph(uint32_t codePoint) const;
    // Horizontal advance of a character in ems, and the kerning between two in ems.
    float Advance(uint32_t codePoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    // Ascent above and descent below the baseline (positive), in ems.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

    // A character's coverage at a pixel size: `width` x `height` bytes, rows from the top, its
    // top-left `left` pixels right of the pen and `top` pixels above the baseline. Cached.
    struct Glyph {
        int width = 0, height = 0, left = 0, top = 0;
        std::vector<uint8_t> coverage;
    };
    const Glyph& Rasterise(uint32_t codePoint, float pixelSize) const;

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    float ascent_ = 0.8f, descent_ = 0.2f;
};

class FontChain {
public:
    // The chain for a face name or file (empty: the default family), in a cut. Chains are kept
    // for the run; the reference stays valid.
    static const FontChain& Get(const std::string& face = {}, bool bold = false, bool italic = false);
    // The monospaced chain the debug GUI and console draw with.
    static const FontChain& Monospace();

    // Whether any face is installed (else the fixed metric measures and nothing paints).
    bool HasFaces() const { return !faces_.empty(); }
    // The face that draws a character: the first of the chain that has it (the first face when
    // none has it, null with no faces). Opens the installed faces past the named ones only when
    // a character needs them.
    const FontFace* FaceFor(uint32_t codePoint) const;
    const FontFace* primary() const { return faces_.empty() ? nullptr : faces_.front(); }

    // Width in pixels of one line (no line breaks) at `pixelSize`: advances and kerning.
    float LineWidth(std::string_view utf8, float pixelSize) const;
    // Ascent and descent in pixels of the first face (fixed metric: 0.8 and 0.2 of the size).
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;

    // Every code point of a UTF-8 text, in order (malformed bytes read as U+FFFD).
    static std::vector<uint32_t> CodePoints(std::string_view utf8);
    // The folders searched for faces, as found on this machine (existing ones only).
    static std::vector<std::string> FontFolders();
    // The installed face file whose name (see above) is `name`, or empty.
    static std::string FindFace(const std::string& name);

    static constexpr float kFallbackAdvance = 0.6f;

private:
    friend struct FontChainStore;
    std::vector<const FontFace*> faces_;
    mutable bool extended_ = false;  // the other installed faces have been added
    void Extend() const;
};

}  // namespace engine
