/*
 * Implements the longer vector, quaternion and matrix routines behind turning, orientation and the
 * camera. Euler is built from AngleAxis, and EulerAngles undoes that same product. LookAtView
 * inverts a TRS matrix and flips z, giving the view space Perspective expects. Results are
 * returned by value; only RotateTowards keeps state between calls, the cosine and sine of its last
 * step.
 */
#include "engine/Math.h"

#include <algorithm>

Vec3 Vec3::RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitude) {
    float lc = current.Length(), lt = target.Length();
    // Without a length there is no direction to turn from or to, so the target is returned at
    // once, past both limits.
    if (lc < 1e-6f || lt < 1e-6f) return target;
    Vec3 a = current / lc, b = target / lt;
    float dot = std::clamp(Dot(a, b), -1.0f, 1.0f);
    // Length changes apart from direction: from 2 toward 5 with maxMagnitude 1 gives 3.
    // maxMagnitude must not be negative, as std::clamp needs its low bound first.
    float len = lc + std::clamp(lt - lc, -maxMagnitude, maxMagnitude);
    if (dot >= 1 - 1e-7f) return b * len;  // already there
    if (maxRadians < 0) maxRadians = 0;
    // Turners call this every physics step with the same step angle: keep its cosine and sine.
    static float cachedStep = -1, cosStep = 1, sinStep = 0;
    if (maxRadians != cachedStep) {
        cachedStep = maxRadians;
        // From half a turn up, any target is within reach, so the cosine stays at -1; std::cos
        // would rise again and make a step of 2 pi look like none.
        cosStep = maxRadians >= kPi ? -1.0f : std::cos(maxRadians);
        sinStep = maxRadians >= kPi ? 0.0f : std::sin(maxRadians);
    }
    // A larger dot means a smaller angle, which saves an acos: with a 30 degree step (0.866), a
    // target 20 degrees away (0.940) is reached.
    if (dot >= cosStep) return b * len;  // within one step: arrive
    // Turn by the step angle in the plane of the two directions.
    Vec3 perp = b - a * dot;
    if (perp.SqrLength() < 1e-12f) {
        // Opposite directions: any perpendicular will do; prefer turning about up.
        Vec3 axis = std::fabs(a.y) < 0.99f ? Cross(a, Vec3::Up()) : Cross(a, Vec3::Right());
        // For a = (0, 0, 1) the axis is (-1, 0, 0) and perp is (0, 1, 0), so the turn passes
        // through up.
        perp = Cross(axis, a);
    }
    perp = perp.Normalized();
    return (a * cosStep + perp * sinStep) * len;
}

// Uses the half angle because rotating a vector applies the quaternion twice: 90 degrees about y
// gives (0, 0.707, 0, 0.707). The axis need not be unit length; a zero one turns nothing.
Quat Quat::AngleAxis(float deg, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    Quat qx = AngleAxis(xDeg, {1, 0, 0});
    Quat qy = AngleAxis(yDeg, {0, 1, 0});
    Quat qz = AngleAxis(zDeg, {0, 0, 1});
    // The rightmost factor acts first. EulerAngles is solved for this order, so the two must
    // change together.
    return qy * qx * qz;
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Vec3::Cross(up, f);
    // With up along forward the cross product vanishes, so +z stands in: looking straight up gives
    // r = (-1, 0, 0) and u = (0, 0, 1).
    if (r.SqrLength() < 1e-12f) r = Vec3::Cross(Vec3::Forward(), f);
    r = r.Normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // The trace equals 4 * w * w - 1, so the branches pick a component large enough to divide by.
    // A half turn about y has trace -1 and m11 = 1: s is 4 and y is 1, where the first formula
    // would divide by 0.
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the value just past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and can't be told apart,
        // so y takes the whole turn.
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        return r < 0 ? r + 360.0f : r;
    };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

// Scales first, then rotates, then moves: each of the first three columns is a rotated axis times
// its own scale. q must have unit length.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    // A new Mat4 is the identity, and its leftover m[15] would add 1 to w.
    for (float& v : r.m) v = 0;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // Maps view z from -n to -f onto -1 to 1 after the divide by w = -z. With n = 1 and f = 3,
    // m[10] is -2 and m[14] is -3, so z = -3 gives 3 / 3 = 1.
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

Mat4 Mat4::LookAtView(Vec3 eye, Quat rotation) {
    // Camera space looks down +z in the game's (left-handed) convention; GL clip space
    // expects -z, hence the flip after the inverse transform.
    Mat4 inv = TRS(eye, rotation, Vec3::One()).Inverse();
    Mat4 flip;
    flip.m[10] = -1;
    // A point 5 units ahead of the camera gets z = -5, for which Perspective yields w = 5.
    return flip * inv;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            // Row rr of column c sits at c * 4 + rr. The product applies o first, then this
            // matrix.
            for (int k = 0; k < 4; ++k) s += m[k * 4 + rr] * o.m[c * 4 + k];
            r.m[c * 4 + rr] = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // A TRS matrix keeps w at 1; under a perspective matrix, a point in the camera's own plane has
    // w near 0 and comes back undivided.
    if (std::fabs(w) > 1e-12f) return {x / w, y / w, z / w};
    return {x, y, z};
}

Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    // These cofactors are stored already transposed, so dividing them by the determinant gives the
    // inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that flattens space, such as a TRS with a zero scale, has no inverse; the result is
    // then the identity.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}
