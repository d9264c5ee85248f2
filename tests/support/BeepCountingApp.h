#pragma once

#include "app/KorvelTarnixApp.h"

// The application object with a speaker that counts the beeps it would play.
class BeepCountingApp : public KorvelTarnixApp
{
public:
    void DoBeep() override { ++fBeeps; }
    int fBeeps = 0;
};
