/*
 * Names shared RGB values as compile-time constants, so that screens can use one definition of
 * each.
 */
#pragma once

#include "platform/Geometry.h"

// The colours the screens share.
constexpr plat::Colour kWhite = plat::Rgb(255, 255, 255);
constexpr plat::Colour kRed = plat::Rgb(255, 0, 0);
constexpr plat::Colour kOrange = plat::Rgb(255, 128, 0);
constexpr plat::Colour kYellow = plat::Rgb(255, 255, 0);
constexpr plat::Colour kGreen = plat::Rgb(0, 255, 0);
// Lighter than pure blue through its 50 of red and green.
constexpr plat::Colour kBlue = plat::Rgb(50, 50, 255);
constexpr plat::Colour kMagenta = plat::Rgb(255, 0, 255);
constexpr plat::Colour kDarkGrey = plat::Rgb(64, 64, 64);
