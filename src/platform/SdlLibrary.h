#pragma once

// A library the desktop opens when it is first needed rather than at start
// (the mixer): its functions bound by name, once for the run.

#include <SDL_loadso.h>

#include <cstdio>
#include <mutex>

namespace plat::sdl {

template <typename F>
bool Bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

// Opens the library `name` and binds its functions (bindAll) once for the
// run; nullptr, after one line on standard error ("vortle: no <what>: ..."),
// when it cannot be opened or lacks one of them.
template <typename Api, typename BindAll>
const Api* LoadOnce(std::once_flag& once, Api& api, bool& loaded, const char* name,
                    const char* what, BindAll bindAll) {
    std::call_once(once, [&] {
        void* library = SDL_LoadObject(name);
        if (library && bindAll(library)) {
            loaded = true;  // stays open for the rest of the run
            return;
        }
        std::fprintf(stderr, "vortle: no %s: %s: %s\n", what, name, SDL_GetError());
        if (library)
            SDL_UnloadObject(library);
    });
    return loaded ? &api : nullptr;
}

}  // namespace plat::sdl
