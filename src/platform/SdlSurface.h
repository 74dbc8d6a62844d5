#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/Geometry.h"

// Pixel copies shared by the main window and the dialog windows.
namespace plat::sdl {

// Copies a srcW x srcH block of 0x00RRGGBB pixels (rows srcStride pixels
// apart) into an XRGB8888 surface with its top-left corner at (dstX, dstY),
// every pixel magnified to a k x k block. The surface must be locked if it
// needs locking, and large enough.
void CopyScaled(const uint32_t* src, int srcW, int srcH, int srcStride, SDL_Surface* dst, int dstX,
                int dstY, int k);

// Fills a rectangle of an XRGB8888 surface (in surface pixels).
void FillSurface(SDL_Surface* dst, Rect rect, uint32_t xrgb);

// Whether the surface's pixels are 32-bit words laid out as 0x??RRGGBB.
bool IsXrgb(const SDL_Surface* surface);

// Shows a picture of w x h logical pixels in a window, magnified k times:
// straight into the window surface when its layout allows, else through the
// staging surface (created or replaced as needed). `draw` writes the picture
// into an XRGB8888 surface of w*k x h*k pixels.
template <typename Draw>
void PresentToWindow(SDL_Window* window, int w, int h, int k, SDL_Surface*& staging, Draw draw) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return;
    const bool direct = IsXrgb(surface) && surface->w == w * k && surface->h == h * k;
    if (direct) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return;
        draw(surface);
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    } else {
        if (!staging || staging->w != w * k || staging->h != h * k) {
            if (staging)
                SDL_FreeSurface(staging);
            staging = SDL_CreateRGBSurfaceWithFormat(0, w * k, h * k, 32, SDL_PIXELFORMAT_RGB888);
            if (!staging)
                return;
        }
        draw(staging);
        SDL_BlitSurface(staging, nullptr, surface, nullptr);
    }
    SDL_UpdateWindowSurface(window);
}

}  // namespace plat::sdl
