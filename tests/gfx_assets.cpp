// The real archive through the real registry: what the show and the game alone
// end up holding, and the two textures generated at start-up.
#include <chrono>
#include <cmath>
#include <cstring>
#include <set>
#include <thread>

#include "gfx_support.h"
#include "support.h"

namespace {

// Pairs the address of a global with the load type that says what lives there. The type picks both
// the cast and the byte count in the helpers below, so a wrong type would read or clear the wrong
// amount of memory.
struct Target {
    int type;
    void* where;
};

// Every global the registry fills in the given mode, read from its queue.
std::vector<Target> registry_targets(bool game_only)
{
    FR_init_queue();
    PR_flags.GAME_ONLY = game_only;
    // A plain EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a list.
    EXPECT_GE(PR_unstack_assets(), 0);
    PR_close_archive();
    std::vector<Target> out;
    for (const FR_queue_entry& e : queue.entry) {
        if (!e.active) continue;
        // The destination is the first pointer of the entry that is set, with the sound pointer as
        // the last resort.
        void* where = e._tex ? static_cast<void*>(e._tex)
                    : e._img ? static_cast<void*>(e._img)
                    : e._fon ? static_cast<void*>(e._fon)
                    : e._mus ? static_cast<void*>(e._mus)
                             : static_cast<void*>(e._snd);
        out.push_back({e.type, where});
    }
    // The entries are dropped without being processed: only their destinations were wanted, and
    // the next reading must not find them.
    FR_init_queue();
    return out;
}

// Any type not named here counts as a sound, the same default that is_loaded and clear_globals
// take.
size_t size_of(int type)
{
    switch (type) {
    case FR_LOAD_TEXTURE: return sizeof(Texture2D);
    case FR_LOAD_IMAGE: return sizeof(Image);
    case FR_LOAD_FONT: return sizeof(Font);
    case FR_LOAD_MUSIC: return sizeof(Music);
    default: return sizeof(Sound);
    }
}

// Looks at every byte of the global, so it relies on clear_globals having wiped the whole struct
// beforehand.
bool is_zero(const Target& t)
{
    const unsigned char* p = static_cast<const unsigned char*>(t.where);
    for (size_t i = 0; i < size_of(t.type); ++i)
        if (p[i]) return false;
    return true;
}

bool is_loaded(const Target& t)
{
    switch (t.type) {
    case FR_LOAD_TEXTURE: return IsTextureValid(*static_cast<Texture2D*>(t.where));
    case FR_LOAD_IMAGE: return IsImageValid(*static_cast<Image*>(t.where));
    // raylib hands back its default font when a font fails to load, so a usable font proves
    // nothing by itself; the texture must also differ from the default one.
    case FR_LOAD_FONT: {
        const Font& f = *static_cast<Font*>(t.where);
        return f.glyphCount == 95 && f.texture.id != GetFontDefault().texture.id;
    }
    case FR_LOAD_MUSIC: return IsMusicValid(*static_cast<Music*>(t.where));
    default: return IsSoundValid(*static_cast<Sound*>(t.where));
    }
}

// Releases and zeroes every global either mode fills (music bytes stay behind,
// as they would in the show).
void clear_globals(const std::vector<Target>& targets)
{
    const Font fallback = GetFontDefault();
    for (const Target& t : targets) {
        switch (t.type) {
        case FR_LOAD_TEXTURE: UnloadTexture(*static_cast<Texture2D*>(t.where)); break;
        case FR_LOAD_IMAGE: UnloadImage(*static_cast<Image*>(t.where)); break;
        case FR_LOAD_FONT: {
            Font& f = *static_cast<Font*>(t.where);
            // The default font belongs to raylib and may be shared by several globals, so here it
            // is only forgotten, not released.
            if (f.texture.id != fallback.texture.id) UnloadFont(f);
            break;
        }
        case FR_LOAD_MUSIC: UnloadMusicStream(*static_cast<Music*>(t.where)); break;
        default: UnloadSound(*static_cast<Sound*>(t.where)); break;
        }
        // Wiping after the release lets the list be cleared again in TearDown without freeing a
        // handle twice, and gives is_zero its starting point.
        memset(t.where, 0, size_of(t.type));
    }
    for (music_struct& m : muzak) m = music_struct{};
}

void load_everything(bool game_only)
{
    FR_init_queue();
    PR_flags.GAME_ONLY = game_only;
    // A failure here leaves only this helper; the calling test carries on and reports its own
    // failures too.
    ASSERT_GE(PR_unstack_assets(), 0);
    // The deadline turns a queue that never drains into a failed expectation instead of a hung
    // test run.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (queue.active && std::chrono::steady_clock::now() < give_up) {
        FR_process_queue();
        if (queue.state == 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_FALSE(queue.active);
    FR_abandon_queue();
    PR_close_archive();
    PR_massage_assets();
}

// Queueing also prepares the music records, so the lists are read before the
// globals are cleared.
class Assets : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_ = registry_targets(true);
        show_ = registry_targets(false);
        clear_globals(show_);
    }
    void TearDown() override
    {
        clear_globals(show_);
        // The flag is global and would otherwise carry over into tests that run later.
        PR_flags.GAME_ONLY = false;
    }
    std::vector<Target> game_, show_;
};

TEST_F(Assets, GameAloneLoadsOnlyWhatTheGameUses)
{
    std::set<void*> game_set;
    for (const Target& t : game_) game_set.insert(t.where);
    LogCapture capture;
    load_everything(true);
    EXPECT_EQ(capture.text().find("[ ERROR ]"), std::string::npos) << capture.text();
    // The show's list is split by address: what the game also queues must be loaded, and the rest
    // must still be all zero bytes.
    for (const Target& t : show_) {
        if (game_set.count(t.where)) {
            EXPECT_TRUE(is_loaded(t)) << "type " << t.type;
        } else {
            EXPECT_TRUE(is_zero(t)) << "a show asset was loaded for the game alone, type " << t.type;
        }
    }
    EXPECT_TRUE(muzak[14].loaded);
    EXPECT_TRUE(IsMusicValid(muzak[14].track));
    EXPECT_FALSE(muzak[1].loaded);
}

TEST_F(Assets, ShowLoadsEveryQueuedEntry)
{
    LogCapture capture;
    load_everything(false);
    EXPECT_EQ(capture.text().find("[ ERROR ]"), std::string::npos) << capture.text();
    for (const Target& t : show_) EXPECT_TRUE(is_loaded(t)) << "type " << t.type;
    for (int m : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}) EXPECT_TRUE(muzak[m].loaded) << m;
    // Levels and loops after preparation.
    EXPECT_FLOAT_EQ(muzak[12].max_volume, 0.25f);
    EXPECT_FLOAT_EQ(muzak[12].fade_rate, 0.005f);
    EXPECT_FALSE(muzak[2].repeat);
    EXPECT_FALSE(muzak[10].repeat);
    EXPECT_FALSE(muzak[11].repeat);
    EXPECT_TRUE(muzak[14].repeat);
}

// Fixing the format at four bytes a pixel is what lets the test compare whole pictures as 512 *
// 512 * 4 bytes. The caller unloads the image.
Image texture_pixels(Texture2D t)
{
    Image img = LoadImageFromTexture(t);
    ImageFormat(&img, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    return img;
}

TEST_F(Assets, GeneratedOceanFloorAndWater)
{
    // A water tile whose every pixel differs.
    i_water = GenImageColor(8, 8, BLACK);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ImageDrawPixel(&i_water, x, y, Color{static_cast<unsigned char>(x * 30), static_cast<unsigned char>(y * 30), 77, 255});

    FR_seed_rand(5);
    PR_generate_textures();
    Image floor = texture_pixels(t_ocean_floor);
    Image water = texture_pixels(t_water);
    ASSERT_EQ(floor.width, 512);
    ASSERT_EQ(floor.height, 512);
    ASSERT_EQ(water.width, 512);
    ASSERT_EQ(water.height, 512);

    int mismatched = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // Texture pixel (13, 500) must match tile pixel (5, 4), which is (150, 120, 77). As no
            // two tile pixels are alike, a shifted or mirrored repeat shows up as well.
            const Color w = gfx_pixel(water, x, y), want = GetImageColor(i_water, x % 8, y % 8);
            mismatched += w.r != want.r || w.g != want.g || w.b != want.b || w.a != 255;
        }
    EXPECT_EQ(mismatched, 0) << "the water is the tile repeated";

    // The floor is one blue at many brightnesses.
    float lowest = 1, highest = 0;
    int off_hue = 0;
    for (int y = 0; y < 512; y += 3)
        for (int x = 0; x < 512; x += 3) {
            const Color c = gfx_pixel(floor, x, y);
            const Vector3 hsv = ColorToHSV(c);
            lowest = std::min(lowest, hsv.z);
            highest = std::max(highest, hsv.z);
            // Dark pixels are skipped because rounding to 8 bits bends their hue: at brightness
            // 0.2 the largest channel is 51, and one step of the middle channel already turns the
            // hue by 60 / 51, about 1.2 degrees, or more.
            if (hsv.z > 0.2f && std::fabs(hsv.x - 211.0f) > 3.0f) ++off_hue;
            EXPECT_EQ(c.a, 255);
        }
    EXPECT_EQ(off_hue, 0);
    // Together the two bounds demand real contrast; a floor of one flat brightness would pass the
    // hue check but fail here.
    EXPECT_LT(lowest, 0.35f);
    EXPECT_GT(highest, 0.65f);

    // Another seed, another floor; the water stays the same.
    UnloadTexture(t_ocean_floor);
    UnloadTexture(t_water);
    // Only the seed changes between the two runs, so any difference in the floor comes from the
    // random numbers. The first pictures were already copied into images, so they outlive their
    // textures.
    FR_seed_rand(6);
    PR_generate_textures();
    Image floor2 = texture_pixels(t_ocean_floor);
    Image water2 = texture_pixels(t_water);
    EXPECT_NE(memcmp(floor.data, floor2.data, 512 * 512 * 4), 0);
    EXPECT_EQ(memcmp(water.data, water2.data, 512 * 512 * 4), 0);
    UnloadImage(floor);
    UnloadImage(water);
    UnloadImage(floor2);
    UnloadImage(water2);
    UnloadTexture(t_ocean_floor);
    UnloadTexture(t_water);
    // The handles are zeroed so that nothing later takes the released textures for live ones.
    t_ocean_floor = Texture2D{};
    t_water = Texture2D{};
}

}  // namespace
