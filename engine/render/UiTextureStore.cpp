#include "engine/render/UiTextureStore.h"

#include <unordered_map>

namespace engine::render {

namespace {

std::unordered_map<std::string, UiTextureStore::Entry>& Entries() {
    static std::unordered_map<std::string, UiTextureStore::Entry> entries;
    return entries;
}

}  // namespace

void UiTextureStore::Set(const std::string& name, Image image) {
    if (image.Empty()) {
        Remove(name);
        return;
    }
    // One counter for all names, so a name removed and set again never repeats a revision.
    static int sRevision = 0;
    Entry& entry = Entries()[name];
    entry.image = std::move(image);
    entry.revision = ++sRevision;
}

void UiTextureStore::Remove(const std::string& name) {
    Entries().erase(name);
}

const UiTextureStore::Entry* UiTextureStore::Find(const std::string& name) {
    auto it = Entries().find(name);
    return it == Entries().end() ? nullptr : &it->second;
}

void UiTextureStore::Clear() {
    Entries().clear();
}

}  // namespace engine::render
