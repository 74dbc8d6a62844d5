// The desktop build's own system.

#include "platform/posix/PosixSystem.h"

namespace plat {

System& NativeSystem() {
    static PosixSystem system;
    return system;
}

}  // namespace plat
