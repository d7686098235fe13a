/*
 * Loads TrueType faces, keeps what is measured and drawn from them, and picks a face for each
 * character of a text. Load accepts a file only once FontTables has checked it. A chain is an
 * ordered list of faces: the requested one, then the default family, and, after a character is
 * found in none of them, the other installed faces that load. Faces and chains live in one
 * process-wide store that erases nothing, so the plain pointers and references it hands out stay
 * good. Widths are summed in ems and scaled to pixels last, while bitmaps are kept per size.
 */
#include "engine/render/Fonts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/render/FontTables.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace fs = std::filesystem;

struct FontFace::Impl {
    // info points into this buffer, so it must not be resized or replaced after Load.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    FontTables tables;  // checked before stb_truetype reads anything of the file
    float unitsPerEm = 1.0f;  // the scale from font units to ems is 1 / this
    mutable std::unordered_map<uint32_t, int> glyphIndex;
    mutable std::unordered_map<uint32_t, float> advance;
    // Coverage by pixel size (quarter pixels) and code point.
    mutable std::map<std::pair<int, uint32_t>, Glyph> glyphs;

    // Glyph 0 (no such character) is kept as well, so a missing character is looked up in the
    // tables only once.
    int Index(uint32_t cp) const {
        const auto it = glyphIndex.find(cp);
        if (it != glyphIndex.end()) return it->second;
        const int g = tables.GlyphIndex(cp);
        glyphIndex.emplace(cp, g);
        return g;
    }
};

// Defined here because destroying impl_ needs the complete Impl.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // 16 bytes cover what the offset lookup reads of a collection's header for face 0, which
    // happens before Check; the upper bound is 256 MiB.
    if (impl->data.size() < 16 || impl->data.size() > (size_t(1) << 28)) return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    // The order matters: Check must pass before stbtt_InitFont follows any offset in the file.
    if (offset < 0 || !impl->tables.Check(impl->data, offset) || !stbtt_InitFont(&impl->info, impl->data.data(), offset))
        return nullptr;
    const float emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    // Written as a negated comparison so that a NaN is refused too.
    if (!(emScale > 0.0f)) return nullptr;
    impl->unitsPerEm = 1.0f / emScale;
    std::unique_ptr<FontFace> face(new FontFace());
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    face->ascent_ = float(ascent) * emScale;
    // stb_truetype gives the descent as negative below the baseline; it is kept here as a positive
    // distance, so -483 units of 2048 become about 0.236 em.
    face->descent_ = float(-descent) * emScale;
    // Only the pointer moves; the Impl stays where it is, and with it the bytes that info refers
    // to.
    face->impl_ = std::move(impl);
    face->path_ = path;
    return face;
}

bool FontFace::HasGlyph(uint32_t cp) const { return impl_->Index(cp) != 0; }

float FontFace::Advance(uint32_t cp) const {
    const auto it = impl_->advance.find(cp);
    if (it != impl_->advance.end()) return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, impl_->Index(cp), &advance, &bearing);
    // Kept in ems, so one entry serves every pixel size: 1024 units of 2048 give 0.5.
    const float em = float(advance) / impl_->unitsPerEm;
    impl_->advance.emplace(cp, em);
    return em;
}

float FontFace::Kerning(uint32_t left, uint32_t right) const {
    if (!impl_->info.kern && !impl_->info.gpos) return 0.0f;
    // Both characters are looked up in this face, so the result means something only when both are
    // drawn with it.
    return float(impl_->tables.KernAdvance(impl_->Index(left), impl_->Index(right))) / impl_->unitsPerEm;
}

const FontFace::Glyph& FontFace::Rasterise(uint32_t cp, float pixelSize) const {
    // Sizes are rounded to quarter pixels to bound the number of bitmaps: 12.3 gives 49, drawn at
    // 12.25 pixels. The scale below comes from this rounded value, so a bitmap doesn't depend on
    // which size asked first.
    const int quarter = std::max(1, int(std::lround(pixelSize * 4.0f)));
    const auto key = std::make_pair(quarter, cp);
    const auto it = impl_->glyphs.find(key);
    if (it != impl_->glyphs.end()) return it->second;
    // The empty entry goes in before any check, so a glyph that can't be drawn is also remembered
    // and not tried again. References into a std::map survive later insertions, which lets callers
    // hold the result.
    Glyph& g = impl_->glyphs[key];
    const float scale = float(quarter) * 0.25f / impl_->unitsPerEm;
    const int index = impl_->Index(cp);
    // Must come before the box and bitmap calls, which read the glyph's own data.
    if (!impl_->tables.OutlineReadable(index)) return g;  // a damaged outline draws nothing
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.left = x0;
    // The box has y growing downwards, so y0 = -12 means the bitmap starts 12 pixels above the
    // baseline.
    g.top = -y0;
    // A real glyph stays within a few ems of its origin; a damaged face's box can span thousands
    // of pixels and take many seconds to fill, so a box past that draws nothing.
    const int most = std::min(4096, int(std::lround(float(quarter) * 0.25f * 8.0f)) + 64);
    if (g.width > 0 && g.height > 0 && g.width < most && g.height < most) {
        g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
        stbtt_MakeGlyphBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, scale, scale, index);
    } else {
        g.width = g.height = 0;
    }
    return g;
}

// ---- finding faces ---------------------------------------------------------------------

namespace {

// Lets a family name match a file stem: "DejaVu Sans Mono" and "DejaVuSansMono" both become
// "dejavusansmono".
std::string Normalise(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_') out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

bool IsFaceFile(const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf";
}

struct Installed {
    std::vector<std::string> folders;
    std::vector<std::string> files;             // every face file, folders in order, sorted within
    std::map<std::string, std::string> byName;  // normalised stem -> the first file of that name
};

const Installed& installed() {
    // Scanned once, on first use; faces installed later are not seen until the program restarts.
    static const Installed found = [] {
        Installed in;
        std::vector<std::string> candidates;
        const char* home = std::getenv("HOME");
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (dataHome && *dataHome) candidates.push_back(std::string(dataHome) + "/fonts");
        else if (home && *home) candidates.push_back(std::string(home) + "/.local/share/fonts");
        if (home && *home) candidates.push_back(std::string(home) + "/.fonts");
        const char* dataDirs = std::getenv("XDG_DATA_DIRS");
        std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
        size_t start = 0;
        // Splits at colons and skips empty pieces. With "/a:/b" the pieces end at 2 and 5, and the
        // last step sets start to 6, past the size, which ends the loop.
        while (start <= dirs.size()) {
            const size_t colon = std::min(dirs.find(':', start), dirs.size());
            if (colon > start) candidates.push_back(dirs.substr(start, colon - start) + "/fonts");
            start = colon + 1;
        }
        candidates.push_back("/usr/share/fonts");
        candidates.push_back("/usr/local/share/fonts");
        std::set<std::string> seen;
        for (const std::string& c : candidates) {
            std::error_code ec;
            const fs::path canonical = fs::weakly_canonical(c, ec);
            // Compared by canonical path, so a folder listed twice or reached through a link is
            // scanned once, at its earliest place.
            if (ec || !fs::is_directory(canonical, ec) || !seen.insert(canonical.string()).second) continue;
            in.folders.push_back(canonical.string());
            std::vector<std::string> here;
            // The error_code forms keep an unreadable folder from throwing; an error in stepping
            // ends the walk of that candidate with what was found so far.
            for (auto it = fs::recursive_directory_iterator(canonical, fs::directory_options::skip_permission_denied, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file(ec) && IsFaceFile(it->path())) here.push_back(it->path().string());
            // Directory order is unspecified; sorting makes the choice between files of the same
            // name repeatable.
            std::sort(here.begin(), here.end());
            for (const std::string& f : here) {
                in.files.push_back(f);
                // emplace keeps the first entry, so a face in the user's folders wins over a
                // system one of the same name.
                in.byName.emplace(Normalise(fs::path(f).stem().string()), f);
            }
        }
        return in;
    }();
    return found;
}

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr const char* kMonospaceFamily = "DejaVu Sans Mono";

}  // namespace

std::vector<std::string> FontChain::FontFolders() { return installed().folders; }

std::string FontChain::FindFace(const std::string& name) {
    const auto& byName = installed().byName;
    const auto it = byName.find(Normalise(name));
    return it == byName.end() ? std::string() : it->second;
}

struct FontChainStore {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<FontFace>> faces;  // by path; null: unreadable
    std::map<std::tuple<std::string, bool, bool>, std::unique_ptr<FontChain>> chains;

    // Call with the mutex held. A failed load is stored as null, so a bad file is not read again.
    const FontFace* Face(const std::string& path) {
        if (path.empty()) return nullptr;
        auto it = faces.find(path);
        if (it == faces.end()) it = faces.emplace(path, FontFace::Load(path)).first;
        return it->second.get();
    }
    // The face file of a family name in a cut: its own bold or italic file when installed.
    static std::string CutOf(const std::string& family, bool bold, bool italic) {
        std::vector<std::string> names;
        if (bold && italic) names = {family + "BoldOblique", family + "BoldItalic"};
        else if (bold) names = {family + "Bold"};
        else if (italic) names = {family + "Oblique", family + "Italic"};
        // The plain family comes last, so a missing cut falls back to the regular file.
        names.push_back(family);
        for (const std::string& n : names)
            if (std::string f = FontChain::FindFace(n); !f.empty()) return f;
        return {};
    }
    static FontChainStore& Get() {
        static FontChainStore s;
        return s;
    }
};

const FontChain& FontChain::Get(const std::string& face, bool bold, bool italic) {
    FontChainStore& store = FontChainStore::Get();
    std::lock_guard lock(store.mutex);
    const auto key = std::make_tuple(face, bold, italic);
    if (const auto it = store.chains.find(key); it != store.chains.end()) return *it->second;
    auto chain = std::make_unique<FontChain>();
    const auto add = [&](const std::string& path) {
        const FontFace* f = store.Face(path);
        // Faces are shared through the store, so comparing pointers is enough to drop repeats,
        // such as the default family being asked for by name.
        if (f && std::find(chain->faces_.begin(), chain->faces_.end(), f) == chain->faces_.end()) chain->faces_.push_back(f);
    };
    std::error_code ec;
    // An existing file is taken as it is; bold and italic then affect only the default faces
    // behind it.
    if (!face.empty() && fs::is_regular_file(face, ec)) add(face);
    else if (!face.empty()) add(FontChainStore::CutOf(face, bold, italic));
    add(FontChainStore::CutOf(kDefaultFamily, bold, italic));
    add(FontChainStore::CutOf(kDefaultFamily, false, false));
    // Taken before the move; the chain itself stays at the same heap address.
    const FontChain& out = *chain;
    store.chains.emplace(key, std::move(chain));
    return out;
}

const FontChain& FontChain::Monospace() { return Get(kMonospaceFamily); }

// Loads every installed face not yet in the store, which can be slow, so it is left until a
// character needs it and done once per chain. It takes the store's mutex, which is not recursive,
// so it must not be called with that held.
void FontChain::Extend() const {
    FontChainStore& store = FontChainStore::Get();
    std::lock_guard lock(store.mutex);
    if (extended_) return;
    extended_ = true;
    auto& faces = const_cast<std::vector<const FontFace*>&>(faces_);
    for (const std::string& path : installed().files) {
        const FontFace* f = store.Face(path);
        if (f && std::find(faces.begin(), faces.end(), f) == faces.end()) faces.push_back(f);
    }
}

const FontFace* FontChain::FaceFor(uint32_t cp) const {
    for (const FontFace* f : faces_)
        if (f->HasGlyph(cp)) return f;
    if (!extended_) {
        Extend();
        for (const FontFace* f : faces_)
            if (f->HasGlyph(cp)) return f;
    }
    // Gives a character found nowhere the primary face, where it maps to glyph 0.
    return primary();
}

std::vector<uint32_t> FontChain::CodePoints(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 6) extra = 1, cp = c & 0x1Fu;
            else if ((c >> 4) == 14) extra = 2, cp = c & 0x0Fu;
            else if ((c >> 3) == 30) extra = 3, cp = c & 0x07u;
            else extra = 9;  // a continuation byte or worse where a character should start
        }
        // A sequence cut off by the end of the text fails here, before its missing bytes are read.
        bool ok = extra < 9 && i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + k]);
            ok = (n & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes 2, 130, 8364, which is U+20AC.
            cp = (cp << 6) | (n & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the next possible start; a lone E2
            // 82 gives two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

float FontChain::LineWidth(std::string_view utf8, float pixelSize) const {
    const std::vector<uint32_t> cps = CodePoints(utf8);
    if (faces_.empty()) return float(cps.size()) * kFallbackAdvance * pixelSize;
    float em = 0.0f;
    const FontFace* previousFace = nullptr;
    uint32_t previous = 0;
    for (const uint32_t cp : cps) {
        const FontFace* f = FaceFor(cp);
        // Kerning applies only between neighbours from the same face, since glyph indices of
        // different faces are unrelated. Advances of 0.6 and 0.6 with kerning -0.05 at 20 pixels
        // give 23.
        if (f == previousFace && previousFace) em += f->Kerning(previous, cp);
        em += f->Advance(cp);
        previousFace = f;
        previous = cp;
    }
    return em * pixelSize;
}

float FontChain::Ascent(float pixelSize) const { return (faces_.empty() ? 0.8f : primary()->ascent()) * pixelSize; }
float FontChain::Descent(float pixelSize) const { return (faces_.empty() ? 0.2f : primary()->descent()) * pixelSize; }

}  // namespace engine
