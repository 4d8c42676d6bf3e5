/*
 * Decodes a PNG from the content folder to RGBA pixels, wraps them in an SDL surface and passes
 * that to the window; a failed load or surface is logged and the window keeps the icon it had.
 */
#include "platform/WindowIcon.h"

#include <SDL.h>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace gw::platform {

void SetWindowIcon(SDL_Window* window) {
    const std::string file = Paths::ContentFile("icons/gatewarden-64.png").string();
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        LogError("window icon unreadable: " + file);
        return;
    }
    // RGBA bytes in memory order, whatever the machine's byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
        SDL_FreeSurface(surface);
    } else {
        LogError(std::string("window icon: ") + SDL_GetError());
    }
    // The surface only borrows these pixels, so they go after it.
    stbi_image_free(pixels);
}

}  // namespace gw::platform
