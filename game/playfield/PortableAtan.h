#pragma once

// The arc tangent the rules read (the launcher's rotation, which touches are hit-tested
// against). C libraries round atanf differently in the last bit (glibc and the browser's disagree
// on thousands of aim slopes), and a replay must come out the same in every build, so this one
// uses only + - * / and sqrt, which IEEE 754 rounds the same everywhere.
double portableAtan(double x);
// The double result rounded once to float: the correctly rounded atanf but for ties closer than
// a few double ulps, which no aim slope comes near.
float portableAtan(float x);
