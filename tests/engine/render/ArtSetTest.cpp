// The art set as shipped in assets/: every picture parses and draws, the pictures the game asks for by
// name exist, world sprites have the size the board geometry expects, 9-patch pictures only stretch
// uniform pixels, and every skin reads apart from the red side without relying on colour.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace engine::render {
namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = EDGEWISE_ASSETS_DIR;

// An SVG file parsed by librsvg; owns the handle.
class SvgFile {
public:
    explicit SvgFile(const fs::path& file) {
        GError* error = nullptr;
        _handle = rsvg_handle_new_from_file(file.c_str(), &error);
        if (error) {
            _error = error->message;
            g_error_free(error);
        }
        if (_handle)
            rsvg_handle_set_dpi(_handle, 96);
    }
    ~SvgFile() {
        if (_handle)
            g_object_unref(_handle);
    }
    SvgFile(const SvgFile&) = delete;
    SvgFile& operator=(const SvgFile&) = delete;

    RsvgHandle* Handle() const { return _handle; }
    const std::string& Error() const { return _error; }

    // Width and height in pixels, when the root element gives them in absolute units.
    std::optional<std::pair<double, double>> Size() const {
        double w = 0, h = 0;
        if (!_handle || !rsvg_handle_get_intrinsic_size_in_pixels(_handle, &w, &h))
            return std::nullopt;
        return std::pair{w, h};
    }
    bool HasViewBox() const {
        gboolean hasW = false, hasH = false, hasViewBox = false;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(_handle, &hasW, &w, &hasH, &h, &hasViewBox, &viewBox);
        return hasViewBox && viewBox.width > 0 && viewBox.height > 0;
    }

private:
    RsvgHandle* _handle = nullptr;
    std::string _error;
};

// Premultiplied ARGB pixels of a rendered picture.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
    static int Alpha(uint32_t p) { return static_cast<int>(p >> 24); }
};

std::optional<Pixels> Render(const SvgFile& svg, int width, int height, std::string* error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* gerror = nullptr;
    const bool ok = rsvg_handle_render_document(svg.Handle(), cr, &viewport, &gerror);
    if (gerror) {
        *error = gerror->message;
        g_error_free(gerror);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::optional<Pixels> result;
    if (ok) {
        Pixels px{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            std::copy(row, row + width, px.argb.begin() + static_cast<ptrdiff_t>(y) * width);
        }
        result = std::move(px);
    }
    cairo_surface_destroy(surface);
    return result;
}

std::optional<Pixels> RenderNative(const SvgFile& svg, std::string* error) {
    const auto size = svg.Size();
    if (!size)
        return std::nullopt;
    return Render(svg, static_cast<int>(std::lround(size->first)),
                  static_cast<int>(std::lround(size->second)), error);
}

std::vector<fs::path> AllSvgFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(ASSETS))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data-slice hint of the root element as (top, right, bottom, left), CSS order with 1, 2 or 4 numbers.
std::optional<std::vector<int>> SliceOf(const fs::path& file) {
    const std::string text = ReadText(file);
    std::smatch root;
    if (!std::regex_search(text, root, std::regex("<svg\\b[^>]*>")))
        return std::nullopt;
    const std::string tag = root.str();
    std::smatch slice;
    if (!std::regex_search(tag, slice, std::regex("data-slice=\"([^\"]*)\"")))
        return std::nullopt;
    std::istringstream numbers(slice[1].str());
    std::vector<int> v;
    for (int n; numbers >> n;)
        v.push_back(n);
    if (v.size() == 1)
        return std::vector{v[0], v[0], v[0], v[0]};
    if (v.size() == 2)
        return std::vector{v[0], v[1], v[0], v[1]};
    if (v.size() == 4)
        return v;
    return std::vector<int>{}; // malformed: reported by the caller
}

std::string Relative(const fs::path& file) {
    return fs::relative(file, ASSETS).generic_string();
}

TEST(ArtSetTest, EverySvgUnderAssetsParsesHasASizeAndAViewBoxAndDrawsSomething) {
    const auto files = AllSvgFiles();
    ASSERT_FALSE(files.empty()) << "no SVG under " << ASSETS;
    for (const auto& file : files) {
        SCOPED_TRACE(Relative(file));
        SvgFile svg(file);
        ASSERT_NE(svg.Handle(), nullptr) << svg.Error();
        const auto size = svg.Size();
        ASSERT_TRUE(size.has_value()) << "width and height must be absolute lengths";
        EXPECT_GT(size->first, 0);
        EXPECT_GT(size->second, 0);
        EXPECT_TRUE(svg.HasViewBox()) << "a viewBox keeps the picture right at any raster size";

        std::string error;
        const auto px = RenderNative(svg, &error);
        ASSERT_TRUE(px.has_value()) << "render failed: " << error;
        const auto opaque = std::count_if(px->argb.begin(), px->argb.end(),
                                          [](uint32_t p) { return Pixels::Alpha(p) > 128; });
        // A missing gradient or clip reference makes librsvg draw nothing rather than fail.
        EXPECT_GT(opaque, static_cast<long>(px->argb.size() / 50)) << "the picture is (almost) empty";
    }
}

TEST(ArtSetTest, EveryPictureTheGameAsksForByNameIsThere) {
    struct Folder {
        const char* path;
        std::vector<const char*> names;
    };
    const std::vector<Folder> folders = {
        {"Sprites",
         {"BoardBackground",
          "Cell",
          "CellGlow",
          "Arrow",
          "ArrowLocked",
          "TokenGlow",
          "WindowPanel",
          "PopupPanel",
          "ButtonPrimary",
          "ButtonPrimaryPressed",
          "ButtonSecondary",
          "ButtonSecondaryPressed",
          "ButtonDisabled",
          "ToggleOn",
          "ToggleOff",
          "SliderBackground",
          "SliderFill",
          "SliderHandle",
          "ScrollbarBackground",
          "ScrollbarHandle",
          "Checkmark",
          "Lock",
          "Spinner",
          "CoinYellow",
          "CoinRed",
          "SplashLogo",
          "CloseButton",
          "BackButton",
          "Star",
          "Trophy",
          "Gift",
          "Settings",
          "SoundOn",
          "SoundOff",
          "MusicOn",
          "MusicOff",
          "Leaderboard",
          "CurrencyPanel"}},
        // The basic and premium skins are named by the game's constants; the rest are sold or won.
        {"Tokens",
         {"YellowToken", "RedToken", "PremiumToken", "MintToken", "OceanToken", "GrapeToken", "CandyToken",
          "MoonToken", "FlameToken", "StormToken"}},
        // Named after the currency types.
        {"Icons", {"Crystals", "RankingPoints"}},
    };
    for (const auto& folder : folders)
        for (const char* name : folder.names)
            EXPECT_TRUE(fs::is_regular_file(ASSETS / folder.path / (std::string(name) + ".svg")))
                << folder.path << "/" << name << ".svg is missing";
}

TEST(ArtSetTest, WorldSpritesAreAuthoredAtAHundredPixelsPerUnit) {
    // The board's cell pitch is one unit; the plate leaves 0.3 units round the 7 x 6 grid.
    struct Expected {
        std::string file;
        double width, height;
    };
    std::vector<Expected> expected = {
        {"Sprites/Cell.svg", 100, 100},
        {"Sprites/CellGlow.svg", 100, 100},
        {"Sprites/Arrow.svg", 100, 100},
        {"Sprites/ArrowLocked.svg", 100, 100},
        {"Sprites/BoardBackground.svg", 760, 660},
    };
    // Every skin replaces another on the same token, and icons sit in text at one size.
    for (const char* folder : {"Tokens", "Icons"})
        for (const auto& entry : fs::directory_iterator(ASSETS / folder))
            if (entry.path().extension() == ".svg")
                expected.push_back({Relative(entry.path()), 100, 100});

    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        SvgFile svg(ASSETS / e.file);
        ASSERT_NE(svg.Handle(), nullptr) << svg.Error();
        const auto size = svg.Size();
        ASSERT_TRUE(size.has_value());
        EXPECT_DOUBLE_EQ(size->first, e.width);
        EXPECT_DOUBLE_EQ(size->second, e.height);
    }
}

TEST(ArtSetTest, NinePatchPicturesStretchOnlyUniformPixels) {
    // A 9-patch stretches the columns between its left and right borders and the rows between its top and
    // bottom borders; any detail there would smear, so those columns (rows) must all be alike.
    constexpr int TOLERANCE = 2;
    const auto close = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
                TOLERANCE)
                return false;
        return true;
    };
    int checked = 0;
    for (const auto& file : AllSvgFiles()) {
        const auto slice = SliceOf(file);
        if (!slice)
            continue;
        SCOPED_TRACE(Relative(file));
        ASSERT_EQ(slice->size(), 4u) << "data-slice wants 1, 2 or 4 numbers";
        const int top = (*slice)[0], right = (*slice)[1], bottom = (*slice)[2], left = (*slice)[3];
        SvgFile svg(file);
        std::string error;
        const auto px = RenderNative(svg, &error);
        ASSERT_TRUE(px.has_value()) << error;
        ASSERT_LE(left + right, px->width);
        ASSERT_LE(top + bottom, px->height);
        ++checked;

        int badColumn = -1, badRow = -1;
        for (int y = 0; y < px->height && badColumn < 0; ++y)
            for (int x = left + 1; x < px->width - right; ++x)
                if (!close(px->At(x, y), px->At(left, y))) {
                    badColumn = x;
                    break;
                }
        for (int x = 0; x < px->width && badRow < 0; ++x)
            for (int y = top + 1; y < px->height - bottom; ++y)
                if (!close(px->At(x, y), px->At(x, top))) {
                    badRow = y;
                    break;
                }
        EXPECT_EQ(badColumn, -1) << "column " << badColumn << " differs from the first stretched column";
        EXPECT_EQ(badRow, -1) << "row " << badRow << " differs from the first stretched row";
    }
    // Panels, buttons, slider parts and scroll bar parts are drawn as 9-patches.
    EXPECT_GE(checked, 11);
}

// Correlation of the luminance of two pictures of one size over the opaque pixels within `radius` of the
// centre: 1 when one grey picture is a brightened or darkened copy of the other, near 0 when their light
// and dark areas do not line up, -1 for a negative of it.
double GreyCorrelation(const Pixels& a, const Pixels& b, double radius) {
    const auto luminance = [](uint32_t p) {
        return 0.2126 * ((p >> 16) & 0xFF) + 0.7152 * ((p >> 8) & 0xFF) + 0.0722 * (p & 0xFF);
    };
    std::vector<double> ga, gb;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (std::hypot(x + 0.5 - a.width / 2.0, y + 0.5 - a.height / 2.0) > radius)
                continue;
            const uint32_t pa = a.At(x, y), pb = b.At(x, y);
            if (Pixels::Alpha(pa) < 255 || Pixels::Alpha(pb) < 255)
                continue;
            ga.push_back(luminance(pa));
            gb.push_back(luminance(pb));
        }
    const auto normalise = [](std::vector<double>& g) {
        double mean = 0, var = 0;
        for (double v : g)
            mean += v;
        mean /= static_cast<double>(g.size());
        for (double v : g)
            var += (v - mean) * (v - mean);
        const double sd = std::sqrt(var / static_cast<double>(g.size()));
        for (double& v : g)
            v = sd > 0 ? (v - mean) / sd : 0;
    };
    if (ga.empty())
        return 0;
    normalise(ga);
    normalise(gb);
    double sum = 0;
    for (size_t i = 0; i < ga.size(); ++i)
        sum += ga[i] * gb[i];
    return sum / static_cast<double>(ga.size());
}

TEST(ArtSetTest, EverySkinReadsApartFromEveryOtherSkinInGreyscale) {
    // Players who cannot tell yellow from red must still tell the sides apart, whatever skin either side
    // wears: the markings differ in shape, so on the face of the token the grey pictures of any two skins
    // correlate weakly.
    constexpr int SIZE = 100;
    constexpr double MAX_CORRELATION = 0.6;
    // The markings sit on the token's face; its rim, lip and shine are alike by design and left out.
    constexpr double FACE_RADIUS = 0.3 * SIZE;
    struct Skin {
        std::string name;
        Pixels pixels;
    };
    std::vector<Skin> skins;
    for (const auto& entry : fs::directory_iterator(ASSETS / "Tokens")) {
        if (entry.path().extension() != ".svg")
            continue;
        SCOPED_TRACE(Relative(entry.path()));
        SvgFile svg(entry.path());
        std::string error;
        auto px = Render(svg, SIZE, SIZE, &error);
        ASSERT_TRUE(px.has_value()) << error;
        skins.push_back({entry.path().stem().string(), std::move(*px)});
    }
    std::sort(skins.begin(), skins.end(), [](const Skin& a, const Skin& b) { return a.name < b.name; });
    ASSERT_GE(skins.size(), 3u);
    EXPECT_GT(GreyCorrelation(skins[0].pixels, skins[0].pixels, FACE_RADIUS), 0.99) << "the measure itself";
    EXPECT_TRUE(std::any_of(skins.begin(), skins.end(), [](const Skin& s) { return s.name == "RedToken"; }));

    for (size_t i = 0; i < skins.size(); ++i)
        for (size_t j = i + 1; j < skins.size(); ++j) {
            // The same marking in light-on-dark and in dark-on-light correlates near -1: as easy to confuse.
            const double correlation = GreyCorrelation(skins[i].pixels, skins[j].pixels, FACE_RADIUS);
            EXPECT_LT(std::abs(correlation), MAX_CORRELATION)
                << skins[i].name << " and " << skins[j].name << " look alike in grey: " << correlation;
        }
}

} // namespace
} // namespace engine::render
