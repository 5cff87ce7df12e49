#include "render_gl/frame_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render_gl {

float eyeDistance(const engine::Size& designSize)
{
    return designSize.height / 2.0f / std::tan(static_cast<float>(std::numbers::pi / 6.0));
}

engine::Mat4 designToClip(const engine::Size& designSize, const engine::Rect& viewport, const engine::Size& frameSize)
{
    const float halfWidth = designSize.width / 2.0f;
    const float halfHeight = designSize.height / 2.0f;
    const float eye = eyeDistance(designSize);
    // Depth range of the view: from just before the eye to far behind the design plane.
    const float nearPlane = 1.0f;
    const float farPlane = eye + 4.0f * std::max(designSize.width, designSize.height);

    // Seen from the eye, the design area spans [-1, 1] on both axes at z = 0: x_c = (x − W/2)·eye/(W/2) and
    // w_c = eye − z. The viewport's place in the frame then scales and shifts that range: ndc' = ndc·s + o.
    const float scaleX = viewport.size.width / frameSize.width;
    const float scaleY = viewport.size.height / frameSize.height;
    const float offsetX = (2.0f * viewport.origin.x + viewport.size.width) / frameSize.width - 1.0f;
    const float offsetY = (2.0f * viewport.origin.y + viewport.size.height) / frameSize.height - 1.0f;
    const float kx = eye / halfWidth * scaleX;
    const float ky = eye / halfHeight * scaleY;
    const float depthScale = (farPlane + nearPlane) / (nearPlane - farPlane);
    const float depthOffset = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);

    engine::Mat4 clip;
    // Column-major: m[column * 4 + row]; columns multiply x, y, z and 1.
    clip.m[0] = kx;
    clip.m[1] = 0.0f;
    clip.m[2] = 0.0f;
    clip.m[3] = 0.0f;
    clip.m[4] = 0.0f;
    clip.m[5] = ky;
    clip.m[6] = 0.0f;
    clip.m[7] = 0.0f;
    clip.m[8] = -offsetX;
    clip.m[9] = -offsetY;
    clip.m[10] = depthScale;
    clip.m[11] = -1.0f;
    clip.m[12] = -kx * halfWidth + offsetX * eye;
    clip.m[13] = -ky * halfHeight + offsetY * eye;
    clip.m[14] = -depthScale * eye + depthOffset;
    clip.m[15] = eye;
    return clip;
}

}  // namespace render_gl
