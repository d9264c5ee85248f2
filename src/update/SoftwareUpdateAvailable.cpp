/*
 * Builds and runs the window that announces a new version. The constructor sets up the window,
 * creates the controls, fills in the installed version and the closed state, and only then shows
 * it. Each button's slot records that button in rVal and hides the window, and ShowModal hands the
 * recorded button to its caller. The triangle, or a mouse press on the text beside it, switches
 * the window between its two heights.
 */
#include "update/SoftwareUpdateAvailable.h"

#include "dialogs/DialogLook.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "foundation/WindowServices.h"
#include "update/DialogStrings.h"
#include "update/SoftwareUpdateSTRs.h"
#include "update/UpdateInstalledVersion.h"
#include "update/UpdateWindowLook.h"
#include "platform/MouseButtons.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

SoftwareUpdateAvailable::SoftwareUpdateAvailable()
{
    Layout();
    CreateControls();
    // This and the next call use fCurrent and fLater, so both must come after CreateControls.
    mCurrent_Open();
    Event_Open();
    show();
}

void SoftwareUpdateAvailable::Layout()
{
    setWindowTitle(CheckerStrings::kSRSoftwareUpdate());
    MakeWindow(QSize(659, kClosedHeight));
}

void SoftwareUpdateAvailable::CreateControls()
{
    _CreateControls0();
}

void SoftwareUpdateAvailable::_CreateControls0()
{
    using namespace UpdateWindowLook;

    fStaticText1 = new QLabel(this);
    MakeLabel(fStaticText1, QStringLiteral("StaticText1"), 13, false, true);
    fStaticText1->setText(WithLineFeeds(SoftwareUpdateSTRs::IDS_SU_NewVersionAvailable()));
    fStaticText1->setGeometry(115, 26, 499, 59);

    // A two-state triangle: pointing right while closed, down while open.
    fDisclosureTriangle1 = new QToolButton(this);
    fDisclosureTriangle1->setObjectName(QStringLiteral("DisclosureTriangle1"));
    fDisclosureTriangle1->setCheckable(true);
    fDisclosureTriangle1->setChecked(false);
    fDisclosureTriangle1->setAutoRaise(true);
    fDisclosureTriangle1->setArrowType(Qt::RightArrow);
    fDisclosureTriangle1->setFocusPolicy(Qt::NoFocus);
    fDisclosureTriangle1->setGeometry(14, 154, 18, 18);
    // Connected to toggled, not clicked, so that a setChecked call from MoreInfoText_MouseDown
    // runs the action as well.
    connect(fDisclosureTriangle1, &QToolButton::toggled, this, &SoftwareUpdateAvailable::DisclosureTriangle1_Action);

    fMoreInfoText = new QLabel(this);
    MakeLabel(fMoreInfoText, QStringLiteral("MoreInfoText"), 13, false, false);
    fMoreInfoText->setText(SoftwareUpdateSTRs::IDS_SU_MoreInformation());
    fMoreInfoText->setGeometry(39, 152, 210, 20);
    // A QLabel has no clicked signal; its mouse presses are picked up in eventFilter instead.
    fMoreInfoText->installEventFilter(this);

    fInfo = new QLabel(this);
    MakeLabel(fInfo, QStringLiteral("mInfo"), 13, false, true);
    fInfo->setText(QStringLiteral("-- more information --"));
    fInfo->setGeometry(45, 214, 569, 69);

    fLatest = MakeLatestLabel();
    fCurrent = MakeCurrentLabel();

    // Below the window at both heights. It takes no keyboard focus either:
    // a box the user cannot see must not be ticked by Tab and Space, since
    // a ticked box turns OK into "never check again".
    fNever = new QCheckBox(this);
    fNever->setObjectName(QStringLiteral("IDNEVER"));
    fNever->setFont(DialogLook::SystemFont(13));
    fNever->setChecked(false);
    fNever->setFocusPolicy(Qt::NoFocus);
    fNever->setGeometry(293, 389, 32, 32);

    fAlertCanvas = MakeAlertCanvas();

    fCancel = new QPushButton(this);
    MakeButton(fCancel, QStringLiteral("IDCANCEL"), CheckerStrings::kCancel(), 13);
    fCancel->setGeometry(419, 154, 99, 22);
    connect(fCancel, &QPushButton::clicked, this, &SoftwareUpdateAvailable::IDCANCEL_Action);

    fOK = new QPushButton(this);
    MakeButton(fOK, QStringLiteral("IDOK"), CheckerStrings::kOK(), 13);
    fOK->setGeometry(542, 154, 99, 22);
    connect(fOK, &QPushButton::clicked, this, &SoftwareUpdateAvailable::IDOK_Action);

    fLater = new QPushButton(this);
    MakeButton(fLater, QStringLiteral("IDLATER"), DialogStrings::IDS_Later(), 13);
    // The three buttons share one row without touching: this one spans 295 to 394, Cancel 419 to
    // 518, and OK starts at 542.
    fLater->setGeometry(295, 154, 99, 22);
    connect(fLater, &QPushButton::clicked, this, &SoftwareUpdateAvailable::IDLATER_Action);

    fSeparator1 = new QFrame(this);
    fSeparator1->setObjectName(QStringLiteral("Separator1"));
    fSeparator1->setFrameShape(QFrame::HLine);
    fSeparator1->setFrameShadow(QFrame::Sunken);
    fSeparator1->setGeometry(20, 202, 617, 3);
}

void SoftwareUpdateAvailable::mCurrent_Open()
{
    fCurrent->setText(InstalledVersionText(InstalledVersionOfApp()));
}

void SoftwareUpdateAvailable::Event_Open()
{
    // An explicit hide on a child outlasts the parent's show, so the button stays out of sight
    // when the constructor shows the window.
    fLater->hide();
    setFixedHeight(kClosedHeight);
    setWindowTitle(UpdateWindowLook::WindowTitle());
}

QPushButton* SoftwareUpdateAvailable::ShowModal()
{
    // Null means the run was not carried through, so callers must test for it before comparing
    // buttons. Otherwise the pointer is to a child of this window and is good only as long as the
    // window exists.
    return ModalAnswers::ExecUnlessQuitting(this) ? rVal : nullptr;
}

void SoftwareUpdateAvailable::DisclosureTriangle1_Action()
{
    // toggled is sent after the state has changed, so isChecked already gives the new state.
    const bool open = fDisclosureTriangle1->isChecked();
    fDisclosureTriangle1->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // The controls of the lower part are not shown or hidden one by one; the fixed height alone
    // decides how much of them can be seen.
    setFixedHeight(open ? kOpenHeight : kClosedHeight);
}

bool SoftwareUpdateAvailable::MoreInfoText_MouseDown(int, int)
{
    // The triangle's own change notification runs its action.
    fDisclosureTriangle1->setChecked(!fDisclosureTriangle1->isChecked());
    // eventFilter passes this value on to Qt, and false lets the label still handle the press
    // itself.
    return false;
}

// The common end of all three buttons: rVal is what ShowModal reads once the modal run is over, so
// a new button must also come through here to be told apart.
void SoftwareUpdateAvailable::EndWith(QPushButton* button)
{
    rVal = button;
    hide();
}

void SoftwareUpdateAvailable::IDCANCEL_Action()
{
    EndWith(fCancel);
}

void SoftwareUpdateAvailable::IDOK_Action()
{
    EndWith(fOK);
}

void SoftwareUpdateAvailable::IDLATER_Action()
{
    EndWith(fLater);
}

bool SoftwareUpdateAvailable::eventFilter(QObject* watched, QEvent* event)
{
    // The event type must be tested before the cast below, which is valid only for a mouse event.
    // Presses on other watched objects are left to the base class.
    if (watched == fMoreInfoText && IsMouseDownEvent(event)) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        return MoreInfoText_MouseDown(at.x(), at.y());
    }
    return UpdateWindow::eventFilter(watched, event);
}
