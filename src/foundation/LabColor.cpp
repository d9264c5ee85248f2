/*
 * Stores the three components of a colour exactly as given.
 */
#include "foundation/LabColor.h"

LabColor::LabColor(float L, float a, float b) : L(L), a(a), b(b) {}

void LabColor::Assign(float L, float a, float b)
{
    this->L = L;
    this->a = a;
    this->b = b;
}
