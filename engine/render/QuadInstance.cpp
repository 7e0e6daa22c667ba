#include "engine/render/QuadInstance.h"

namespace engine::render {

MeshInstance QuadInstance(Vector3 centre, Vector3 halfX, Vector3 halfZ, float u0, float v0, float u1, float v1,
                          Color color) {
    // The plane's y column only carries its normal, which the quads' look does not use: any unit vector.
    return MeshInstance{{2.0f * halfX.x, 2.0f * halfX.y, 2.0f * halfX.z, 0.0f,  //
                         0.0f, 1.0f, 0.0f, 0.0f,                                //
                         2.0f * halfZ.x, 2.0f * halfZ.y, 2.0f * halfZ.z, 0.0f,  //
                         centre.x, centre.y, centre.z, 1.0f},
                        {color.r, color.g, color.b, color.a},
                        {u0, v0, u1 - u0, v1 - v0}};
}

}  // namespace engine::render
