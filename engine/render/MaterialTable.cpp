/*
 * Stores each texture with its mip chain, keeping repeated names as separate entries.
 */
#include "engine/render/MaterialTable.h"

#include "engine/render/MipChain.h"

namespace engine::render {

void MaterialTable::AddTexture(std::string name, Image image) {
    textures.emplace_back(std::move(name), MipChain(std::move(image)));
}

}  // namespace engine::render
