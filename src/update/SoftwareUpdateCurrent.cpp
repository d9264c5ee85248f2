/*
 * Builds and runs the window that reports an up-to-date installation. The constructor lays out the
 * window, creates the controls, fills in the installed version and shows the result, while the
 * latest version is left for the caller to set. ShowModal then holds the caller until the run
 * ends, which the OK button brings about by closing the window.
 */
#include "update/SoftwareUpdateCurrent.h"

#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "foundation/WindowServices.h"
#include "update/SoftwareUpdateSTRs.h"
#include "update/UpdateVersion.h"
#include "update/UpdateWindowLook.h"
#include "update/UpdateInstalledVersion.h"

#include <QLabel>
#include <QPushButton>

SoftwareUpdateCurrent::SoftwareUpdateCurrent()
{
    Layout();
    CreateControls();
    // Writes to fCurrent, so it must come after CreateControls.
    mCurrent_Open();
    Event_Open();
    show();
}

void SoftwareUpdateCurrent::Layout()
{
    setWindowTitle(CheckerStrings::kSRSoftwareUpdate());
    MakeWindow(QSize(659, 197));
}

void SoftwareUpdateCurrent::CreateControls()
{
    _CreateControls0();
}

void SoftwareUpdateCurrent::_CreateControls0()
{
    using namespace UpdateWindowLook;

    fStaticText1 = new QLabel(this);
    MakeLabel(fStaticText1, QStringLiteral("StaticText1"), 14, true, false);
    fStaticText1->setText(SoftwareUpdateSTRs::IDS_SU_UpToDate());
    fStaticText1->setGeometry(115, 26, 457, 20);

    fLatest = MakeLatestLabel();
    fCurrent = MakeCurrentLabel();

    fDescriptionText = new QLabel(this);
    MakeLabel(fDescriptionText, QStringLiteral("DescriptionText"), 13, false, true);
    // Default wording; CurrentIsLatest replaces it when the installed version is ahead.
    fDescriptionText->setText(SoftwareUpdateSTRs::IDS_SU_UpToDate1());
    fDescriptionText->setGeometry(115, 58, 508, 39);

    fAlertCanvas = MakeAlertCanvas();

    fOK = new QPushButton(this);
    MakeButton(fOK, QStringLiteral("PB_OK1"), CheckerStrings::kOK(), 13);
    fOK->setGeometry(542, 154, 99, 22);
    connect(fOK, &QPushButton::clicked, this, &SoftwareUpdateCurrent::PB_OK1_Action);
}

void SoftwareUpdateCurrent::mCurrent_Open()
{
    fCurrent->setText(InstalledVersionText(InstalledVersionOfApp()));
}

void SoftwareUpdateCurrent::Event_Open()
{
    // Runs after Layout, so this title replaces the one set there.
    setWindowTitle(UpdateWindowLook::WindowTitle());
}

void SoftwareUpdateCurrent::ShowModal()
{
    ModalAnswers::ExecUnlessQuitting(this);
}

void SoftwareUpdateCurrent::PB_OK1_Action()
{
    close();
}
