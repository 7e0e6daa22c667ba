// WebGL2 has no separate shader stages (GLES 3.1), so emscripten has none of their entry points. The renderer
// reaches them only when GlDevice::SeparateStages() holds, which it never does in the browser; these stand in
// for them so the shared code links, and say so if they are ever reached.
#include <GLES3/gl31.h>

#include "engine/core/Assert.h"

namespace {

void Unavailable() {
    TV_ASSERT(false,
              "WebGL2 has no separate shader stages: take the linked-program path when SeparateStages() is false");
}

}  // namespace

extern "C" {

GLuint glCreateShaderProgramv(GLenum, GLsizei, const GLchar* const*) {
    Unavailable();
    return 0;
}
void glGenProgramPipelines(GLsizei, GLuint*) { Unavailable(); }
void glDeleteProgramPipelines(GLsizei, const GLuint*) { Unavailable(); }
void glUseProgramStages(GLuint, GLbitfield, GLuint) { Unavailable(); }
void glBindProgramPipeline(GLuint) { Unavailable(); }
void glProgramUniform1i(GLuint, GLint, GLint) { Unavailable(); }
void glProgramUniform1f(GLuint, GLint, GLfloat) { Unavailable(); }
void glProgramUniform2f(GLuint, GLint, GLfloat, GLfloat) { Unavailable(); }
void glProgramUniform3f(GLuint, GLint, GLfloat, GLfloat, GLfloat) { Unavailable(); }
void glProgramUniform3fv(GLuint, GLint, GLsizei, const GLfloat*) { Unavailable(); }
void glProgramUniform4fv(GLuint, GLint, GLsizei, const GLfloat*) { Unavailable(); }
void glProgramUniformMatrix4fv(GLuint, GLint, GLsizei, GLboolean, const GLfloat*) { Unavailable(); }

}  // extern "C"
