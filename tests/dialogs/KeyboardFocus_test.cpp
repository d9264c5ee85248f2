// The order Tab takes through a window of fixed design: by the controls'
// places, not by the order they were made in.
#include "dialogs/KeyboardFocus.h"
#include "dialogs/AlertDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(KeyboardFocus, TabGoesRowByRowFromTheTopAndLeftToRightInARow)
{
    QWidget window;
    window.resize(600, 400);
    struct Place
    {
        const char* name;
        QRect rect;
    };
    // Made from the bottom up and right to left, as a design may list them.
    const Place places[] = {
        {"OK", {500, 360, 80, 22}},         {"Cancel", {400, 360, 80, 22}},
        {"Box", {20, 362, 20, 20}},         {"UseDefault", {315, 90, 244, 22}},
        {"Choose", {36, 90, 244, 22}},      {"Help", {500, 10, 80, 24}},
        {"Outside", {700, 90, 80, 22}},     {"Hidden", {36, 200, 80, 22}},
        {"Disabled", {136, 200, 80, 22}},   {"Tall", {20, 180, 30, 60}},
        {"BesideTall", {300, 210, 80, 22}},
    };
    for (const Place& place : places) {
        auto* button = new QPushButton(QString::fromLatin1(place.name), &window);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setGeometry(place.rect);
    }
    window.findChild<QWidget*>(QStringLiteral("Hidden"))->hide();
    window.findChild<QWidget*>(QStringLiteral("Disabled"))->setEnabled(false);
    (new QLabel(QStringLiteral("a label takes no focus"), &window))->setGeometry(10, 10, 100, 20);

    QStringList order;
    for (QWidget* control : KeyboardFocus::TabOrder(&window))
        order << control->objectName();
    EXPECT_EQ(order, (QStringList{"Help", "Choose", "UseDefault", "Tall", "BesideTall", "Box", "Cancel", "OK"}));
}

TEST(KeyboardFocus, TheMessageBoxesTakeTheirButtonsInTheirPlaces)
{
    AlertDialog alert(QStringLiteral("x"), true, true);
    QStringList order;
    for (QWidget* control : KeyboardFocus::TabOrder(&alert))
        order << control->objectName();
    EXPECT_EQ(order, (QStringList{"DontShowBox", "CancelButton", "OKButton"}));
    alert.hide();
}

} // namespace
