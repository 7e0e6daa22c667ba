/*
 * Describes the device in short strings: hardware model, operating system and the user's language.
 * Each query reads its source afresh, from system files, uname or environment variables, and
 * nothing is cached between calls. Preprocessor branches pick what a platform can offer. Missing
 * facts become a generic name, except that an undetermined language code is empty, which
 * LanguageName then turns into "Unknown".
 */
#include "engine/platform/DeviceFacts.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace engine {

namespace {

std::string Trim(std::string text) {
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // bytes above 127 can be as plain char.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

// A missing, unreadable or empty file gives an empty string. IsPlaceholder counts that as filler,
// so Model needs no separate check for failure.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    return Trim(line);
}

// Firmware fillers that name no real product.
bool IsPlaceholder(const std::string& text) {
    return text.empty() || text == "To be filled by O.E.M." || text == "System Product Name" ||
           text == "System manufacturer" || text == "Default string";
}

std::string OsReleasePrettyName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=".
        std::string value = line.substr(12);
        // The size check keeps a lone quote, which is both front and back, from making size() - 2
        // wrap around.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return Trim(value);
    }
    return {};
}

// Codes must be lowercase, because LanguageName lowercases its input and then compares exactly.
// Several codes may share a name, as "he" and "iw" do.
struct LanguageEntry {
    const char* code;
    const char* name;
};

// The languages a phone's system setting offers, by their usual English names.
constexpr LanguageEntry kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},     {"el", "Greek"},      {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hi", "Hindi"},
    {"hu", "Hungarian"},  {"is", "Icelandic"},  {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"ms", "Malay"},
    {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},  {"fa", "Persian"},    {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sr", "Serbian"},    {"hr", "Croatian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"fil", "Filipino"},  {"tl", "Filipino"},
};

}  // namespace

std::string DeviceFacts::Model() {
#if defined(__linux__) && !defined(__ANDROID__)
    const std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/class/dmi/id/product_name");
    const bool hasVendor = !IsPlaceholder(vendor);
    const bool hasProduct = !IsPlaceholder(product);
    if (hasVendor && hasProduct) return vendor + " " + product;
    if (hasProduct) return product;
    if (hasVendor) return vendor;
#endif
    // Platforms without the lookup above come straight here, as does a machine whose vendor and
    // product are both fillers.
    return "Unknown";
}

std::string DeviceFacts::OperatingSystem() {
#if defined(__unix__) || defined(__APPLE__)
    std::string kernel;
    utsname names{};
    // If uname fails, `kernel` stays empty, and the branches below that use it fall back to a
    // fixed name.
    if (uname(&names) == 0) kernel = std::string(names.sysname) + " " + names.release;
#endif
#if defined(__linux__) && !defined(__ANDROID__)
    // Android also defines __linux__, hence its exclusion here. A pretty name "Some Linux 1" with
    // kernel "Linux 6.1.0" gives "Some Linux 1 (Linux 6.1.0)".
    const std::string pretty = OsReleasePrettyName();
    if (!pretty.empty()) return kernel.empty() ? pretty : pretty + " (" + kernel + ")";
    return kernel.empty() ? "Linux" : kernel;
#elif defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__ANDROID__)
    return kernel.empty() ? "Android" : "Android (" + kernel + ")";
#elif defined(__APPLE__)
    return kernel.empty() ? "Apple" : kernel;
#elif defined(_WIN32)
    return "Windows";
#else
    return kernel.empty() ? "Unknown" : kernel;
#endif
}

std::string DeviceFacts::LanguageCode() {
    // The first variable that yields a code wins, so LANGUAGE outranks the locale settings.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string code;
        // Stops at the first character that isn't a letter: "pt_BR.UTF-8" gives "pt", and the list
        // "de:en" gives "de".
        for (const char* c = value; *c != '\0' && std::isalpha(static_cast<unsigned char>(*c)); ++c) {
            code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
        }
        // "C", "C.UTF-8" and "POSIX" name no language. They end the search at once, rather than
        // letting a later variable answer.
        if (code == "c" || code == "posix") return {};
        // A value that starts with something other than a letter leaves the code empty, and the
        // next variable is tried.
        if (!code.empty()) return code;
    }
    return {};
}

// Ignores case but needs the bare code: "PT" finds Portuguese, while "pt_BR" matches no entry and
// gives "Unknown".
std::string DeviceFacts::LanguageName(std::string_view code) {
    std::string lower;
    for (char c : code) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const LanguageEntry& entry : kLanguages) {
        if (lower == entry.code) return entry.name;
    }
    return "Unknown";
}

}  // namespace engine
