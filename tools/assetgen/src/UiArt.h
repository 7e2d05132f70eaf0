#pragma once
// Interface pieces: buttons, round icon buttons, panels, bars, check box, badges and the logo.

#include "Canvas.h"
#include "Paint.h"

#include <cairo.h>

namespace assetgen {

// Wide buttons carrying a title; the face is light so the dark title reads on it.
void drawLongButton(Canvas& c, int);
void drawShortButton(Canvas& c, int);
void drawMenuButton(Canvas& c, int);
void drawYesButton(Canvas& c, int);
void drawNoButton(Canvas& c, int);
void drawVideoButton(Canvas& c, int);

enum class Icon { SoundOn, SoundOff, Trophy, Star, Pause, Friends, Bird, Share, Play };
// A round button with an icon.
void drawIconButton(Canvas& c, int icon);
// The round button's face, filling the canvas; gives its radius, for what is drawn on it.
double paintRoundButton(Canvas& c, const Rgb& face);

void drawOptionsPanel(Canvas& c, int);
void drawMessagePanel(Canvas& c, int);
void drawSaveLifePanel(Canvas& c, int);
void drawRowHighlight(Canvas& c, int);
// level 1 … 3 (easy, normal, hard).
void drawModePicture(Canvas& c, int level);
void drawCheckBox(Canvas& c, int);
void drawCheckMark(Canvas& c, int);

enum class Bar { SliderTrack, SliderFill, LoadingTrack, LoadingFill, CountdownTrack, CountdownFill };
void drawBar(Canvas& c, int bar);

void drawGemCounter(Canvas& c, int);
void drawGemIcon(Canvas& c, int);
void drawFreeVideoIcon(Canvas& c, int);
void drawGameServicesIcon(Canvas& c, int);
void drawAppIcon(Canvas& c, int);

void drawLogo(Canvas& c, int);
// The logo "Ovivolley" in a w × h box at the current origin.
void paintLogo(cairo_t* cr, double w, double h);

}  // namespace assetgen
