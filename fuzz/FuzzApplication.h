#pragma once

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// The one application object of a fuzzing run, made on first use and never
// destroyed: widgets, pictures and fonts need it, and tearing Qt down between
// inputs would cost more than the parsing being tested. libFuzzer's own
// arguments are kept away from it.
inline void StartFuzzApplication()
{
    static QApplication* const application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Library warnings about damaged input are expected by the thousand.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)application;
}

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
