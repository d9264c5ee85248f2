/*
 * Lets Tab and Shift+Tab walk the controls of chosen windows in reading order, and draws a ring
 * around the focused one. Install marks a window and gives it its own FocusRing, while a single
 * TabKeys filter on the application serves all marked windows. Both rely on TabOrder, which works
 * the list out afresh at each call, so controls that were hidden, disabled or moved are taken as
 * they stand at that moment.
 */
#include "dialogs/KeyboardFocus.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace KeyboardFocus {

namespace {

const char kInstalledProperty[] = "ktKeyboardFocus";

bool IsOurs(const QWidget* window)
{
    // The mark is a dynamic property of the window itself, so it goes when the window does and no
    // list needs upkeep.
    return window && window->property(kInstalledProperty).toBool();
}

QRect RectInWindow(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Moves the focus along TabOrder for Tab and Shift+Tab pressed anywhere in
// one of our windows.
class TabKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    // False lets the key go on to its receiver; true swallows it, so Qt's own focus chain does not
    // move the focus a second time.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application-wide filter also sees events for objects that are not widgets, such as
        // QWindow, for which the cast to QWidget below would be invalid.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, so both forms
        // count.
        const bool backward = key->key() == Qt::Key_Backtab
                              || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (!backward && key->key() != Qt::Key_Tab)
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!IsOurs(window))
            return false;
        const QList<QWidget*> order = TabOrder(window);
        if (order.isEmpty())
            return false;
        QWidget* focus = QApplication::focusWidget();
        qsizetype at = -1;
        // The focus may sit in an inner part of a control, such as a popup's line edit, so an
        // ancestor of the focused widget matches too.
        for (qsizetype i = 0; i < order.size(); ++i)
            if (focus && (order[i] == focus || order[i]->isAncestorOf(focus)))
                at = i;
        const qsizetype count = order.size();
        // Going back adds count - 1 rather than subtracting 1, which keeps the remainder from
        // going negative: of 4 controls, 0 leads back to (0 + 3) % 4 = 3. With no match, Tab
        // starts at the first control and Shift+Tab at the last.
        const qsizetype next = at < 0 ? (backward ? count - 1 : 0) : (at + (backward ? count - 1 : 1)) % count;
        order[next]->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
};

// The ring around the focused control of one window.
class FocusRing : public QWidget
{
public:
    explicit FocusRing(QWidget* window) : QWidget(window)
    {
        // The ring lies over the control, so clicks have to pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        // With this as the context object, the connection ends when the ring is destroyed.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(kRingColour), 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide is centred on its outline; the inset of 1 keeps the whole stroke inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }

    // Only watches, so that the ring keeps up with its control; it returns false to let the
    // control handle the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == fTarget) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::EnabledChange:
                Place();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void Follow(QWidget* now)
    {
        if (fTarget)
            fTarget->removeEventFilter(this);
        QWidget* window = parentWidget();
        fTarget = nullptr;
        // When the focus goes to another window or nowhere, the target stays null and Place hides
        // the ring.
        if (now && now != this && now->window() == window) {
            // A control made of parts (an editable popup) is ringed whole.
            for (QWidget* control : TabOrder(window))
                if (control == now || control->isAncestorOf(now))
                    fTarget = control;
        }
        if (fTarget)
            fTarget->installEventFilter(this);
        Place();
    }

    void Place()
    {
        QWidget* window = parentWidget();
        if (!fTarget || !fTarget->isVisibleTo(window)) {
            hide();
            return;
        }
        // Three pixels beyond the control: two for the stroke and one as a gap.
        setGeometry(RectInWindow(fTarget, window).adjusted(-3, -3, 3, 3));
        raise();
        show();
        update();
    }

    // A QPointer turns null when the control is destroyed, which the checks in Follow and Place
    // depend on.
    QPointer<QWidget> fTarget;
};

} // namespace

void Install(QWidget* window)
{
    if (!window || IsOurs(window))
        return;
    window->setProperty(kInstalledProperty, true);
    // The initialiser runs once, for the first window installed, and needs the QApplication to
    // exist already.
    static TabKeys* tabKeys = [] {
        auto* filter = new TabKeys(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    (void)tabKeys;
    // Owned by the window as its child, and deleted with it.
    new FocusRing(window);
}

QList<QWidget*> TabOrder(QWidget* window)
{
    const QRect area = window->rect();
    struct Control
    {
        QWidget* widget;
        QRect rect;
    };
    std::vector<Control> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo ignores whether the window itself is shown yet. A widget with a focus proxy
        // is skipped because the proxy receives the focus in its place.
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(window) || !widget->isEnabled()
            || widget->focusProxy())
            continue;
        // The parts of a control (the line edit of a popup) go with it.
        bool insideAnother = false;
        for (QWidget* parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget())
            if (parent->focusPolicy() & Qt::TabFocus)
                insideAnother = true;
        const QRect rect = RectInWindow(widget, window);
        if (insideAnother || !rect.intersects(area))
            continue;
        controls.push_back({widget, rect});
    }
    // Rows: controls whose middles lie within the height of the row's first
    // control stand side by side.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Control& a, const Control& b) { return a.rect.center().y() < b.rect.center().y(); });
    QList<QWidget*> order;
    // The list is sorted by middle, so a row ends at the first middle below its lead's bottom
    // edge. A lead 20 high at y 183 ends at 202: a button 22 high at 183, middle 193, joins it,
    // while one at 210, middle 220, starts the next row.
    for (auto first = controls.begin(); first != controls.end();) {
        const QRect lead = first->rect;
        auto last = std::find_if(first, controls.end(), [&](const Control& c) {
            return c.rect.center().y() > lead.bottom();
        });
        std::stable_sort(first, last, [](const Control& a, const Control& b) { return a.rect.left() < b.rect.left(); });
        for (auto it = first; it != last; ++it)
            order << it->widget;
        first = last;
    }
    return order;
}

} // namespace KeyboardFocus
