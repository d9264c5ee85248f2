#pragma once

class CheckerWindow;
class MainWindowServices;

// Reads the measurement file the settings name into the window's chart
// records, for the chart in use: the loader's messages are shown through
// `services`, and the lightness normalisation and "loaded" go to its run
// state. `ok` tells whether the pipeline can go on; the result is the
// loader's own.
bool LoadReferenceValuesFromSettings(CheckerWindow& window, MainWindowServices& services, bool& ok);
