/*
 * Picks the label font from the panel size as given, then raises the size to at least 6000 x 4000
 * twips and sets each control as fixed offsets from the panel's edges.
 */
#include "diagram/core/layout.h"

namespace diagram {

PanelLayout panelLayout(int w, int h)
{
    PanelLayout l;
    l.font.narrow = w < 9000;
    l.font.pointSize = l.font.narrow ? 8 : 9;
    if (w > 15000 && h > 10000) l.font.pointSize = 10;
    // Clamped after the font choice, so a 5000-twip-wide panel keeps the narrow 8-point face while
    // its controls lie as for 6000.
    if (h < 4000) h = 4000;
    if (w < 6000) w = 6000;

    l.picdiagram = {740, 100, w - 3000, h - 1220};
    l.scrheight = {60, 100, 255, h - 1220};
    l.scrtop = {360, 100, 255, h - 1220};
    l.cmdresize = {60, h - 645 - 400, 555, 300};
    l.scrleft = {740, h - 645 - 400, w - 3000, 255};
    l.scrwidth = {740, h - 330 - 400, w - 3000, 255};
    l.chkgrid = {w - 2200, h - 750 - 400, 1000, 270};
    l.lblbackground = {w - 2250, h - 840, 1700, 240};
    l.lblscale = {w - 2250, h - 570, 1700, 240};
    l.cmdallplus = {60, h - 720, 555, 555};
    l.cmdallminus = {660, h - 720, 555, 555};
    l.piclegmain = {w - 2250, 100, 1700, h - 1220};
    l.scrupdown = {w - 500, 100, 255, h - 1220};
    return l;
}

}  // namespace diagram
