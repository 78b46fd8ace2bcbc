#pragma once

#include "viewer/viewer_database.h"
#include "viewer/viewer_settings.h"

// The code pages of a Ukrainian desktop (DOS 866, Windows 1251), which the Cyrillic fixtures of
// these tests assume for the files that name no code page of their own.
inline const viewer::OpenOptions kCyrillicDesktop{866, 1251};

inline ViewerSettings cyrillicDesktopSettings()
{
    ViewerSettings settings;
    settings.oemCodePage = 866;
    settings.ansiCodePage = 1251;
    return settings;
}
