// The main window from the keyboard on a real X server, with a photo open:
// Tab visits the controls as they stand, row by row from the top and from
// left to right, and the control with the focus wears a ring that stands out
// from the dark window.
#include "support/AppSandbox.h"
#include "dialogs/KeyboardFocus.h"
#include "mainwindow/CheckerWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MainWindowKeysTest : public AppSandbox
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        StartUp();
        window = app.CheckerDialog();
        const QString photo = root.filePath(QStringLiteral("chart.jpg"));
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(qRgb(120, 110, 100));
        ASSERT_TRUE(picture.save(photo, "JPEG"));
        ASSERT_TRUE(window->DoOpenImage(photo, true));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QRect InWindow(QWidget* control) const
    {
        return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
    }

    CheckerWindow* window = nullptr;
};

TEST_F(MainWindowKeysTest, TabFollowsTheControlsAsTheyStand)
{
    KeyboardFocus::TabOrder(window).first()->setFocus(Qt::OtherFocusReason);
    // What Tab reaches, from the first control round to it again.
    QList<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 20 && (visited.size() == 1 || visited.last() != visited.first()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    ASSERT_EQ(visited.first(), visited.last()) << "round once";
    visited.removeLast();
    // Of a group of radio buttons Tab reaches the chosen one only (the arrow
    // keys choose among them), as Qt gives their focus.
    const QList<QWidget*> order = KeyboardFocus::TabOrder(window);
    EXPECT_EQ(visited, order);
    ASSERT_GE(visited.size(), 5);
    for (qsizetype i = 1; i < visited.size(); ++i) {
        const QRect before = InWindow(visited[i - 1]);
        const QRect now = InWindow(visited[i]);
        SCOPED_TRACE(visited[i]->objectName().toStdString());
        const bool nextRow = now.center().y() > before.bottom();
        const bool sameRowRightwards = now.center().y() <= before.bottom() && now.left() > before.left();
        EXPECT_TRUE(nextRow || sameRowRightwards) << "after " << visited[i - 1]->objectName().toStdString();
    }
    // The information column from the top: the mode, the outputs, then Save.
    const auto at = [&](QWidget* control) { return visited.indexOf(control); };
    ASSERT_GE(at(window->ModePopup()), 0);
    EXPECT_LT(at(window->ModePopup()), at(window->LRPresetButton()));
    EXPECT_LT(at(window->LRPresetButton()), at(window->SaveCalibrationButton()));

    // Shift+Tab goes back the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), order.last());
}

TEST_F(MainWindowKeysTest, TheFocusedControlWearsARingThatStandsOut)
{
    QRadioButton* output = window->LRPresetButton();
    ASSERT_TRUE(output->isVisible());
    output->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([output] { return output->hasFocus(); }, 2000));
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect control = InWindow(output);
    // Just outside the control, on all four sides, the ring's colour.
    const QRgb ring = QColor::fromRgba(KeyboardFocus::kRingColour).rgb();
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 60;
    };
    const QPoint sides[] = {{control.center().x(), control.top() - 2}, {control.center().x(), control.bottom() + 2},
                            {control.left() - 2, control.center().y()}, {control.right() + 2, control.center().y()}};
    for (const QPoint& side : sides)
        EXPECT_TRUE(near(shot.pixel(side), ring)) << side.x() << "," << side.y() << " is "
                                                  << QColor(shot.pixel(side)).name().toStdString();

    // Another control takes it along.
    window->ModePopup()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage after = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(near(after.pixel(sides[0]), ring));
}

} // namespace
