#pragma once
// The arena's look, handed to the renderer as data (engine::render::MaterialTable):
//   meshes    "Cube", "RoundedCube": a numbered cube's body, edges rounded by 0.09 in three steps, glossy,
//                                    casting a contact shadow (one instanced draw for all of them)
//             "CubeShell":           the same shape drawn as an overlay around a cube (the boosters' parts)
//   textures  "Rainbow" and "Boom" (the boosters' overlays), "Warning" (the danger marker), "Director" (the aim
//             guide, half a world unit per tile), "Shadow" (the cubes' contact shadow), see ArenaTextures
//   shadows   a soft square under each cube, half opaque on the floor and gone 3 units up, drifting away
//             from the light
//   bursts    "Match", "Combo", "Impact", "Explosion" (see ArenaBursts)
// Make is pure CPU work (about 10 ms): the play command runs it on a worker thread while the window opens.
#include "engine/render/MaterialTable.h"

namespace game::look {

class ArenaLook {
public:
    static engine::render::MaterialTable Make();
};

}  // namespace game::look
