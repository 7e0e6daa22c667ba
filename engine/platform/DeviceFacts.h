#pragma once
// The device facts a system gives without a window: model, operating system, the user's language. Both
// platforms report these (the SDL one asks SDL for the language first). On phones the model is not read yet.
#include <string>
#include <string_view>

namespace engine {

class DeviceFacts {
public:
    // Linux: the firmware's vendor and product ("/sys/class/dmi/id/sys_vendor" and "product_name"), else
    // "Unknown".
    static std::string Model();
    // Linux: PRETTY_NAME of /etc/os-release followed by the kernel, e.g.
    // "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)"; elsewhere the system's name.
    static std::string OperatingSystem();
    // The user's language as an ISO 639-1 code ("en"), from LANGUAGE, LC_ALL, LC_MESSAGES or LANG, the
    // first set; empty for the "C" and "POSIX" locales and when none is set.
    static std::string LanguageCode();
    // The English name of an ISO 639-1 code, either case ("fr" -> "French"; "zh" -> "Chinese"); "Unknown" for
    // an empty or unlisted code.
    static std::string LanguageName(std::string_view code);
    static std::string Language() { return LanguageName(LanguageCode()); }
};

}  // namespace engine
