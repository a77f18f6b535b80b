#pragma once

// Sine, cosine and the angle of a vector in single precision, giving the same bits on every
// system: each result is the float nearest the exact value (ties to even), worked out by
// this code alone in double precision, never by the C library, whose last bits differ from
// one system to another. The rope's swing is made of these results, so a replay plays the
// same passes wherever it runs.
//
// A NaN or infinite angle gives NaN for the sine and the cosine. The angle of a vector keeps
// to the usual rules for signed zeros, infinities and NaN (the angle of (-0, -1) is -pi).
namespace exact {

float sin(float radians);
float cos(float radians);

// The angle of (x, y) from the positive x axis, in radians in [-pi, pi].
float atan2(float y, float x);

} // namespace exact
