// Prints DeviceId::Get() for the data directory the environment selects; the device id tests run it as a
// separate process to show that the id outlives the process that made it.
#include "engine/platform/DeviceId.h"

#include <cstdio>

int main() {
    std::printf("%s\n", engine::DeviceId::Get().c_str());
    return 0;
}
