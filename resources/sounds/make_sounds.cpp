// Build-time tool: writes every sound of the game into the folder given as its argument.
#include <cstdio>
#include <string>

#include "SoundSynth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const auto& clip : vortle::sound::SynthesiseAllSounds()) {
        const std::string path = folder + "/" + clip.fileName;
        if (!vortle::sound::WriteWav(path, clip.samples, vortle::sound::kSampleRate)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
