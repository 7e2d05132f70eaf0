/*
 * Holds the tables of pictures, sheets, sounds and fonts and hands them out as constant lists;
 * nothing is drawn or synthesised here. The picture table is compact: on the first request its
 * rows are expanded into one item per number, each carrying a name, a place, a size, a draw
 * function and the argument for it. The other lists are stored ready to use. Picture rows and the
 * sheet list are tied only by matching names, so a frame on a new sheet needs an entry in both.
 * Table order matters, because it decides the order of the frames within a sheet.
 */
#include "Inventory.h"

#include "BannerArt.h"
#include "CreatureArt.h"
#include "EffectArt.h"
#include "EggArt.h"
#include "GuideArt.h"
#include "IconArt.h"
#include "LauncherArt.h"
#include "SceneryArt.h"
#include "SoundDesign.h"
#include "UiArt.h"

#include <cstdio>

namespace assetgen {

namespace {

// One row is one picture, or a numbered series when the name holds "%d" (first … last).
struct Row {
    // Used as a printf format with a single int argument, so it may hold at most one "%d" and a
    // literal percent sign would have to be doubled. A name without "%d" is copied as it stands,
    // since surplus arguments are ignored.
    const char* name;
    // Both ends are included, and each number is also the argument given to draw, even when the
    // name has no "%d". Thus 0, 0 makes one picture with argument 0, while bg_wall_big_right.png
    // uses 1, 1 to ask drawPlayWall for its other variant. If first were greater than last, the
    // row would silently yield nothing.
    int first, last;
    // Exactly one of folder and sheet is set in a row. PictureItem::isFrame() later tells the two
    // kinds apart by the sheet alone, so a row that set both would count as a frame.
    const char* folder;  // plain file folder, or nullptr for a frame
    const char* sheet;   // sheet of a frame, or nullptr for a plain file
    int width, height;   // pixels, at content scale 2 (twice the design units)
    // A plain function pointer, so a lambda in the table must not capture anything. The dynamite
    // rows use lambdas to fix the level, leaving the frame as the only argument.
    DrawFn draw;
};

// Both constants are null and differ only in where they stand: FRAME fills the folder column of a
// sheet frame, FILE_ the sheet column of a plain file. Swapping them would compile and change
// nothing, but the row would read wrongly.
constexpr const char* FRAME = nullptr;
constexpr const char* FILE_ = nullptr;

// Egg frames are 60 × 64 (30 × 32 units): the egg's size sets every distance of the grid.
// Full-screen pictures are 640 × 1136 (the 320 × 568-unit tall screen).
const Row PICTURES[] = {
    // Sheet "eggs": eggs, dynamite markers, bonus badges, the spinner.
    {"egg%d.png", 1, 17, FRAME, "eggs", 60, 64, drawEgg},
    {"dynomit1_%d.png", 1, 3, FRAME, "eggs", 22, 34, [](Canvas& c, int f) { drawDynamite(c, 1, f); }},
    {"dynomit2_%d.png", 1, 3, FRAME, "eggs", 30, 38, [](Canvas& c, int f) { drawDynamite(c, 2, f); }},
    {"dynomit3_%d.png", 1, 3, FRAME, "eggs", 38, 42, [](Canvas& c, int f) { drawDynamite(c, 3, f); }},
    {"light.png", 0, 0, FRAME, "eggs", 40, 40, drawLightBonus},
    {"score%d.png", 2, 4, FRAME, "eggs", 40, 40, drawScoreBonus},
    {"up.png", 0, 0, FRAME, "eggs", 40, 40, drawUpBonus},
    {"icon_loading.png", 0, 0, FRAME, "eggs", 64, 64, drawLoadingIcon},
    // Effect sheets.
    {"fire%d.png", 1, FIRE_FRAMES, FRAME, "fires", 128, 128, drawFireBurst},
    {"fire_bomb%d.png", 1, FIRE_BOMB_FRAMES, FRAME, "fire_bombs", 200, 200, drawBombBurst},
    {"broken_piece%d.png", 1, 17, FRAME, "broken_pieces", 60, 64, drawBrokenPiece},
    {"broken_stars.png", 0, 0, FRAME, "broken_pieces", 60, 64, drawBrokenStars},
    // Creatures: the bird's first frame and the character are also loaded as plain files.
    {"cha_Bird_%d.png", 1, BIRD_FRAMES, FRAME, "birds", 120, 100, drawBird},
    {"character2.png", 0, 0, FRAME, "character1_s", 100, 140, drawCharacter},
    {"cha_Bird_1.png", 1, 1, "allImages", FILE_, 120, 100, drawBird},
    {"character2.png", 0, 0, "allImages", FILE_, 100, 140, drawCharacter},
    {"baby%d.png", 1, 3, "allImages", FILE_, 64, 72, drawBaby},
    // Play pieces.
    {"bomb2.png", 0, 0, "allImages", FILE_, 60, 64, drawBomb},
    {"gun.png", 0, 0, "allImages", FILE_, 128, 136, drawSlingshot},
    {"rubberband.png", 0, 0, "allImages", FILE_, 640, 12, drawLauncherLine},
    {"gun_rope_at_bullet.png", 0, 0, "allImages", FILE_, 72, 72, drawBandPad},
    {"virtual_bullet.png", 0, 0, "allImages", FILE_, 60, 64, drawLauncherSlot},
    {"virtual_pointer.png", 0, 0, "allImages", FILE_, 48, 48, drawAimPointer},
    {"pointer_bullet.png", 0, 0, "allImages", FILE_, 8, 8, drawRopePoint},
    {"play_show_egg.png", 0, 0, "allImages", FILE_, 76, 76, drawNextEggNest},
    {"talkarea.png", 0, 0, "allImages", FILE_, 200, 80, drawTalkBubble},
    {"gameover.png", 0, 0, "allImages", FILE_, 520, 200, drawGameOverSign},
    {"cleared.png", 0, 0, "allImages", FILE_, 520, 200, drawClearedSign},
    {"fire.png", 0, 0, "allImages", FILE_, 64, 64, drawFireParticle},
    {"flag_bg.png", 0, 0, "allImages", FILE_, 200, 60, drawProgressFrame},
    {"flag_status.png", 0, 0, "allImages", FILE_, 176, 24, drawProgressTrack},
    {"flag.png", 0, 0, "allImages", FILE_, 32, 44, drawProgressFlag},
    // Scenery.
    {"background_play.png", 0, 0, "background", FILE_, 640, 1136, drawPlayBackground},
    {"background_menu.png", 0, 0, "background", FILE_, 640, 1136, drawMenuBackground},
    {"loading.png", 0, 0, "background", FILE_, 640, 1136, drawLoadingScreen},
    {"bg_wall_big_left.png", 0, 0, "background", FILE_, 56, 1136, drawPlayWall},
    {"bg_wall_big_right.png", 1, 1, "background", FILE_, 56, 1136, drawPlayWall},
    {"menu_left_wall.png", 0, 0, "background", FILE_, 96, 1136, drawMenuWall},
    {"menu_right_wall.png", 1, 1, "background", FILE_, 96, 1136, drawMenuWall},
    {"grass_ip5.png", 0, 0, "background", FILE_, 640, 260, drawGrassBank},
    {"grass.png", 0, 0, "background", FILE_, 640, 120, drawGrassStrip},
    {"bg_egg_playing_ip5.png", 0, 0, "background", FILE_, 640, 360, drawNestForeground},
    {"play_header.png", 0, 0, "background", FILE_, 640, 88, drawPlayHeader},
    {"play_footer.png", 0, 0, "background", FILE_, 640, 120, drawPlayFooter},
    {"bomb_bg.png", 0, 0, "background", FILE_, 640, 1136, drawBombFlash},
    {"_bomb_bg.png", 1, 1, "background", FILE_, 640, 1136, drawBombFlash},
    {"bolt_bg.png", 0, 0, "background", FILE_, 640, 1136, drawBoltFlash},
    {"_bolt_bg.png", 1, 1, "background", FILE_, 640, 1136, drawBoltFlash},
    // Buttons.
    {"btn_long.png", 0, 0, "common", FILE_, 440, 96, drawLongButton},
    {"btn_short.png", 0, 0, "common", FILE_, 280, 96, drawShortButton},
    {"btn_bg_menu.png", 0, 0, "common", FILE_, 440, 110, drawMenuButton},
    {"btn_yes.png", 0, 0, "common", FILE_, 220, 80, drawYesButton},
    {"btn_no.png", 0, 0, "common", FILE_, 220, 80, drawNoButton},
    {"play_video_bg.png", 0, 0, "common", FILE_, 500, 120, drawVideoButton},
    {"btn_sound_on.png", int(Icon::SoundOn), int(Icon::SoundOn), "common", FILE_, 100, 100, drawIconButton},
    {"btn_sound_off.png", int(Icon::SoundOff), int(Icon::SoundOff), "common", FILE_, 100, 100, drawIconButton},
    {"btn_highscore.png", int(Icon::Trophy), int(Icon::Trophy), "common", FILE_, 100, 100, drawIconButton},
    {"btn_rate.png", int(Icon::Star), int(Icon::Star), "common", FILE_, 100, 100, drawIconButton},
    {"btn_pause.png", int(Icon::Pause), int(Icon::Pause), "common", FILE_, 72, 72, drawIconButton},
    {"btn_facebook.png", int(Icon::Friends), int(Icon::Friends), "common", FILE_, 80, 80, drawIconButton},
    {"btn_twitter.png", int(Icon::Bird), int(Icon::Bird), "common", FILE_, 80, 80, drawIconButton},
    {"btn_share.png", int(Icon::Share), int(Icon::Share), "common", FILE_, 80, 80, drawIconButton},
    {"btn_playvideo.png", int(Icon::Play), int(Icon::Play), "common", FILE_, 80, 80, drawIconButton},
    // Panels and their parts.
    {"background_options.png", 0, 0, "common", FILE_, 600, 720, drawOptionsPanel},
    {"popup_message_bg.png", 0, 0, "common", FILE_, 560, 400, drawMessagePanel},
    {"message_show_answer.png", 0, 0, "common", FILE_, 560, 520, drawSaveLifePanel},
    {"text_area.png", 0, 0, "common", FILE_, 380, 108, drawRowHighlight},
    {"mode_easy.png", 1, 1, "common", FILE_, 80, 80, drawModePicture},
    {"mode_normal.png", 2, 2, "common", FILE_, 80, 80, drawModePicture},
    {"mode_hard.png", 3, 3, "common", FILE_, 80, 80, drawModePicture},
    {"btn_checkbox.png", 0, 0, "common", FILE_, 64, 64, drawCheckBox},
    {"btn_check.png", 0, 0, "common", FILE_, 56, 56, drawCheckMark},
    {"setting_status_bar_bg.png", int(Bar::SliderTrack), int(Bar::SliderTrack), "common", FILE_, 440, 40, drawBar},
    {"setting_status_bar_full.png", int(Bar::SliderFill), int(Bar::SliderFill), "common", FILE_, 440, 40, drawBar},
    {"egg_setting.png", 0, 0, "common", FILE_, 48, 52, drawEggThumb},
    {"loadingbar_bg.png", int(Bar::LoadingTrack), int(Bar::LoadingTrack), "common", FILE_, 400, 40, drawBar},
    {"loadingbar.png", int(Bar::LoadingFill), int(Bar::LoadingFill), "common", FILE_, 400, 40, drawBar},
    {"showAnswerProgressBg.png", int(Bar::CountdownTrack), int(Bar::CountdownTrack), "common", FILE_, 400, 36, drawBar},
    {"showAnswerProgressBar.png", int(Bar::CountdownFill), int(Bar::CountdownFill), "common", FILE_, 400, 36, drawBar},
    // Badges, icons and the logo.
    {"bird_counter.png", 0, 0, "common", FILE_, 180, 64, drawGemCounter},
    {"bird_icon.png", 0, 0, "common", FILE_, 40, 40, drawGemIcon},
    {"icon_free_video.png", 0, 0, "common", FILE_, 40, 40, drawFreeVideoIcon},
    {"game_services.png", 0, 0, "common", FILE_, 48, 48, drawGameServicesIcon},
    {"sample_app_icon.png", 0, 0, "common", FILE_, 120, 120, drawAppIcon},
    {"game_name.png", 0, 0, "common", FILE_, 600, 240, drawLogo},
    // The first-game guide: one picture per card and its close button.
    {"guide_aim.png", 0, 0, "common", FILE_, 480, 300, drawGuideAim},
    {"guide_match.png", 0, 0, "common", FILE_, 480, 300, drawGuideMatch},
    {"guide_sink.png", 0, 0, "common", FILE_, 480, 300, drawGuideSink},
    {"guide_clock.png", 0, 0, "common", FILE_, 480, 300, drawGuideClock},
    {"btn_guide_close.png", 0, 0, "common", FILE_, 64, 64, drawGuideCloseButton},
    // The program's icon at every size the desktop's icon theme and the browser page ask for.
    {"ovivolley-%d.png", 16, 16, "icons", FILE_, 16, 16, drawProgramIcon},
    {"ovivolley-%d.png", 22, 22, "icons", FILE_, 22, 22, drawProgramIcon},
    {"ovivolley-%d.png", 24, 24, "icons", FILE_, 24, 24, drawProgramIcon},
    {"ovivolley-%d.png", 32, 32, "icons", FILE_, 32, 32, drawProgramIcon},
    {"ovivolley-%d.png", 48, 48, "icons", FILE_, 48, 48, drawProgramIcon},
    {"ovivolley-%d.png", 64, 64, "icons", FILE_, 64, 64, drawProgramIcon},
    {"ovivolley-%d.png", 128, 128, "icons", FILE_, 128, 128, drawProgramIcon},
    {"ovivolley-%d.png", 192, 192, "icons", FILE_, 192, 192, drawProgramIcon},
    {"ovivolley-%d.png", 256, 256, "icons", FILE_, 256, 256, drawProgramIcon},
    {"ovivolley-%d.png", 512, 512, "icons", FILE_, 512, 512, drawProgramIcon},
    {"ovivolley-maskable-%d.png", 512, 512, "icons", FILE_, 512, 512, drawMaskableIcon},
};

// Turns the rows into items, keeping table order and, within a row, rising numbers. Names may
// repeat: "cha_Bird_1.png" comes out once as a frame of "birds" and once as a plain file in
// "allImages", so a name identifies a picture only together with its sheet or folder.
std::vector<PictureItem> expand() {
    std::vector<PictureItem> items;
    for (const Row& row : PICTURES) {
        // The egg row, 1 to 17, gives seventeen items from "egg1.png" to "egg17.png", all sharing
        // one size and one draw function.
        for (int i = row.first; i <= row.last; ++i) {
            char name[96];
            // The icon rows set first and last to the pixel size, so 16, 16 turns
            // "ovivolley-%d.png" into "ovivolley-16.png". drawProgramIcon ignores that number and
            // measures the canvas, so width and height must be kept equal to it by hand. A name
            // longer than 95 characters would be cut off here, not overflow the buffer.
            std::snprintf(name, sizeof name, row.name, i);
            // A std::string must not be built from a null pointer, so the missing folder or sheet
            // becomes an empty string. The values are matched to PictureItem by position, so its
            // field order and this list have to change together. The name is copied out of the
            // buffer, which the next round reuses.
            items.push_back({name, row.folder ? row.folder : "", row.sheet ? row.sheet : "", row.width, row.height,
                             row.draw, i});
        }
    }
    return items;
}

}  // namespace

// The expansion runs once, on the first call, and the language makes that first call safe to race
// from several threads. Later calls return the same list, so references to it and pointers to its
// items stay valid until the program's static objects are destroyed.
const std::vector<PictureItem>& pictureInventory() {
    static const std::vector<PictureItem> items = expand();
    return items;
}

// Written out by hand instead of being gathered from the picture table, because the two orders
// differ: here "character1_s" comes before "birds", while the table lists the bird frames first.
// Each name must match the sheet column of the picture rows letter for letter.
const std::vector<std::string>& sheetInventory() {
    static const std::vector<std::string> sheets = {"eggs", "fires", "fire_bombs", "broken_pieces", "character1_s", "birds"};
    return sheets;
}

const std::vector<SoundItem>& soundInventory() {
    // Call-outs of combos may run to 2 s; every other effect stays within 1.5 s.
    static const std::vector<SoundItem> sounds = {
        {"bomb.mp3", soundBomb},
        {"break_egg.mp3", soundBreakEgg},
        {"Inchypop.mp3", soundPop},
        {"rubbershot.mp3", soundRubberShot},
        {"sound_bird_hit.mp3", soundBirdHit},
        {"sound_egg_hit.mp3", soundEggHit},
        {"Xgameover.mp3", soundGameOver},
        {"sound_mama.mp3", soundMama},
        {"sound_warning.mp3", soundWarning},
        {"WhirleyHit.mp3", soundWhirleyHit},
        {"whirleysiren.mp3", soundSiren},
        {"Xcombo.mp3", [] { return soundComboJingle(1); }, 2.0},
        {"Xsupercombo.mp3", [] { return soundComboJingle(2); }, 2.0},
        {"Xcambriancombo.mp3", [] { return soundComboJingle(3); }, 2.0},
        {"Xtriassiccombo.mp3", [] { return soundComboJingle(4); }, 2.0},
        {"Xjurassiccombo.mp3", [] { return soundComboJingle(5); }, 2.0},
        {"Xcretaceouscombo.mp3", [] { return soundComboJingle(6); }, 2.0},
        {"Xdynamitecombo.mp3", [] { return soundComboJingle(7); }, 2.0},
        {"Xwhirleyscoming.mp3", soundWhirleysComing},
        {"sfx_click.mp3", soundClick},
        {"sfx_select.mp3", soundSelect},
        {"sfx_bonus.mp3", soundBonus},
        {"sfx_popup_close.mp3", soundPopupClose},
        {"sfx_popup_open.mp3", soundPopupOpen},
        {"sfx_push1.mp3", [] { return soundPush(1); }},
        {"sfx_push2.mp3", [] { return soundPush(2); }},
    };
    return sounds;
}

// Names are kept exactly as they are asked for, which is why one carries a "fonts/" prefix and the
// others have none. Code that compares or prints them should not assume a common form.
const std::vector<std::string>& fontInventory() {
    static const std::vector<std::string> fonts = {"fonts/UVNBoQuen.ttf", "Dimbo.ttf", "Noteworthy.ttf"};
    return fonts;
}

}  // namespace assetgen
