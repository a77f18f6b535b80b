#include "render/shaders.h"

#include "platform/message_box.h"
#include "render/sprite.h"

#include <GL/glew.h>

#include <string>

// Each source is a single line with no line breaks: the pieces below are joined by the
// compiler, blanks and tabs included.
const char* const vertexShaderSource = "varying vec3 vertPos;void main(){    gl_TexCoord[0] = gl_MultiTexCoord0;"
                                       "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;"
                                       "    vertPos = vec3(gl_ModelViewProjectionMatrix * gl_Vertex);}";

const char* const litFragmentShaderSource
    = "uniform sampler2D myTexture1;uniform sampler2D myTexture2;uniform vec2 texOffset;"
      "uniform vec2 texScale;uniform float alpha;varying vec3 vertPos;void main (void){"
      "    vec2 v = vec2(gl_TexCoord[0]);    v.x /= texScale.x;    v.y /= texScale.y;"
      "    v.x += texOffset.x;    v.y += texOffset.y;    vec4 texCol = texture2D(myTexture1, v);"
      "    vec4 texCol2 = texture2D(myTexture1, v+vec2(0.0005,0.0005));"
      "    texCol = (texCol+texCol2)*0.5;    vec4 NH = texture2D(myTexture2, v);"
      "        vec3 tNorm = normalize(NH.xzy - vec3(0.5,0.0,0.5));    tNorm.y = 0.0;"
      "\tvec3 IN_vpos = vec3(vertPos.x , 0.0 ,-vertPos.y);"
      "\tvec3 lightDist = IN_vpos-vec3(-0.25, 0.0, 0.0);\tvec3 Ln = normalize(lightDist);"
      "\tfloat dist = 2.9*distance(vec2(0.0,0.0),abs(lightDist.xz));"
      "\tfloat dist2 = 1.9*distance(vec2(0.0,0.0),abs(lightDist.xz));"
      "\tfloat att = clamp(1.0 / (1.0+dist+dist2*dist2),0.0,1.0);\tfloat diff = dot(-Ln,tNorm);"
      "    vec3 Vn = normalize(vec3(v.x, 0.0, v.y));\tfloat spec = dot(Vn-Ln,tNorm);"
      "    spec = pow(spec,1.3);\tspec *= 0.1; spec = clamp(spec, 0.0, 1.0);"
      "  vec3 finalcolor = 1.5*texCol.xyz+5.0*texCol.xyz*clamp(att*diff, 0.0, 1.0);"
      "  gl_FragColor = vec4(finalcolor.rgb, texCol.a*alpha);}";

const char* const plainFragmentShaderSource
    = "uniform sampler2D myTexture1;uniform vec2 texOffset;uniform vec2 texScale;uniform float alpha;"
      "varying vec3 vertPos;void main (void){    vec2 v = vec2(gl_TexCoord[0]);    v.x /= texScale.x;"
      "    v.y /= texScale.y;    v.x += texOffset.x;    v.y += texOffset.y;"
      "    vec4 col1 = vec4(vertPos,1.0);    col1 = texture2D(myTexture1, v);    col1.a *= alpha;"
      "    gl_FragColor  = col1;}";

namespace {

const char* const shaderErrorCaption = "Shader error!";

// Shows a log in the "Shader error!" box when the driver wrote anything into it. The log
// alone decides: warnings and success notes are shown as well.
template <typename GetLength, typename GetLog> void reportLog(GLuint object, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return;
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, log.data());
    if (written > 0) {
        log.resize(static_cast<std::size_t>(written));
        showMessageBox(shaderErrorCaption, log);
    }
}

GLuint compileShader(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    reportLog(shader, glGetShaderiv, glGetShaderInfoLog);
    return shader;
}

} // namespace

void buildProgram(const char* vertexSource, CCSprite& sprite, const char* fragmentSource, int index)
{
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentSource);

    const GLuint program = glCreateProgram();
    sprite.programs[index] = program;
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    reportProgramLog(sprite, index);
    glValidateProgram(program);
    reportProgramLog(sprite, index);

    // A fresh program's uniforms are 0, which would draw everything invisible until the
    // first picture sets alpha; start it fully opaque. A program that failed to link has no
    // uniforms, and asking it for one would leave an error behind for the window
    // library's own checks to complain about.
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    const GLint alphaLocation = linked ? glGetUniformLocation(program, "alpha") : -1;
    if (alphaLocation >= 0) {
        glUseProgram(program);
        glUniform1f(alphaLocation, 1.0f);
    }
}

void reportProgramLog(CCSprite& sprite, int index)
{
    reportLog(sprite.programs[index], glGetProgramiv, glGetProgramInfoLog);
}
