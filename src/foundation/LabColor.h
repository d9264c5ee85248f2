#pragma once

// A CIE L*a*b* colour. Handed around by reference: a conversion writes its
// result into the record it is given, and holders that need values of their
// own copy the components. Values are stored unchecked.
class LabColor
{
public:
    LabColor() = default;
    LabColor(float L, float a, float b);

    void Assign(float L, float a, float b);

    float L = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
};
