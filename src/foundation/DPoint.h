#pragma once

// A control point of a tone curve. The constructor takes the input first,
// while the fields keep the output first.
class DPoint
{
public:
    DPoint(double h, double v) : v(v), h(h) {}

    double v; // output (vertical), 0 to 1 in every curve
    double h; // input (horizontal), 0 to 1 in every curve
};
